# Installing the programs, and the Debian package made from an installed tree.
#
#   cmake --install BUILD [--prefix DIR]
#       bin/            cdmenu, dxcheck, disccheck
#       LIBDIR/cdmenu/  libdsetup.so, which dxcheck finds relative to itself
#                       (LIBDIR is lib/<multiarch triplet> where the system has one)
#       share/          the desktop entry, cdmenu's icons, a man page per program,
#                       the licence (doc/cdmenu/copyright) and the changelog
#   cpack -G DEB        (in BUILD, a release build) cdmenu_VERSION_ARCH.deb, its
#                       dependencies computed by dpkg-shlibdeps
include(GNUInstallDirs)

set(installed_programs cdmenu dxcheck disccheck)
# What an install needs built: `cmake --build BUILD --target programs`.
add_custom_target(programs DEPENDS ${installed_programs} dsetup)

install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The setup library is dxcheck's alone: a private folder, reached through a
# relative RUNPATH, so the tree works wherever it is installed or unpacked. On a
# disc the library lies beside the program, which "$ORIGIN" covers. The folder is
# the multiarch one (/usr/lib/x86_64-linux-gnu/cdmenu), as Debian keeps private
# libraries: not on the loader's path, so the package runs no ldconfig.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(private_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE}/cdmenu)
else()
  set(private_libdir ${CMAKE_INSTALL_LIBDIR}/cdmenu)
endif()
install(TARGETS dsetup LIBRARY DESTINATION ${private_libdir})
file(RELATIVE_PATH libdir_from_bindir /${CMAKE_INSTALL_BINDIR} /${private_libdir})
set_property(TARGET dxcheck APPEND PROPERTY INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${packaging}/cdmenu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${packaging}/icons/cdmenu-${size}.png RENAME cdmenu.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages are installed compressed, as Debian keeps them. Their footers name the
# release and its date, as the source tree shows them too (the package test checks
# the version against the programs'); the copy makes an edit configure anew.
find_program(GZIP gzip REQUIRED)
foreach(program ${installed_programs})
  configure_file(${packaging}/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1 COPYONLY)
  execute_process(COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/man/${program}.1
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/man/${program}.1.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The licence in Debian's machine-readable form and the changelog, where Debian
# keeps them; the changelog compressed as the man pages are.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/cdmenu)
install(FILES ${packaging}/debian/copyright DESTINATION ${docdir})
configure_file(${packaging}/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/debian/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cdmenu)
set(CPACK_PACKAGE_VENDOR "cdmenu developers")
set(CPACK_PACKAGE_CONTACT "cdmenu developers <cdmenu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "start-up menu, installer and game launcher of game discs")
set(CPACK_PACKAGE_DESCRIPTION [[
cdmenu shows the menu of a game disc, skinned by the disc's Install.Ini:
a picture, four buttons, the game's and the publisher's names. It opens the
disc's texts and installs the game from the disc's RAR archive into a folder
the player chooses.

dxcheck checks the DirectX version of the Wine prefix, offers to install
DirectX from the disc, and starts the game.

Both open any disc folder named on the command line, such as a mounted disc.

disccheck tells a disc's author what the menu, the installer and the launcher
will make of the disc: Install.Ini's mistakes, the window's layout, missing
files, a picture the menu cannot decode, the archive tested member by member.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section otherosfs, where Debian keeps Wine and the emulators: the programs run
# the start-up of another system's discs (a Windows game disc, through a Wine
# prefix's drives). Not games: that section's programs live in /usr/games, and
# disccheck is a tool for the people who make discs. The programs are in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The design's typefaces, which the programs load: Wine's MS Sans Serif and
# Liberation Sans, Arial's metric twin (dpkg-shlibdeps adds the libraries).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2")
# Programs started by name rather than linked: the desktop's text editor, and wine
# for the disc's Windows programs (DirectX setup, the game).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
include(CPack)
