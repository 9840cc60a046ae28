# Release builds take the hardening flags Debian builds its own packages with:
# dpkg-buildflags with every hardening feature on (fortified C library calls, stack
# protector and stack clash protection, control-flow protection, relocations made
# read-only and bound at start). Optimisation and debugging flags stay CMake's.
# Sanitized and fuzzing builds are left alone: the fortified calls get in the
# sanitizers' way. So is the Windows build: the flags are the host's, for ELF
# programs and the GNU C library (MinGW's linker knows no -z).
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CDMENU_SANITIZE AND NOT CDMENU_FUZZ AND NOT WIN32)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9sg]?|-ffile-prefix-map=.*)$")
      set(hardening_${kind} ${flags})
    endforeach()
    add_compile_options(${hardening_CPPFLAGS}
                        "$<$<COMPILE_LANGUAGE:C>:${hardening_CFLAGS}>"
                        "$<$<COMPILE_LANGUAGE:CXX>:${hardening_CXXFLAGS}>")
    add_link_options(${hardening_LDFLAGS})
  else()
    message(WARNING "dpkg-buildflags not found: the release build is not hardened (run scripts/setup-deps)")
  endif()
endif()
