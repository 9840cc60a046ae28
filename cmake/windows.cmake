# The Windows build (MinGW-w64, see scripts/build-windows): static programs that
# need no DLL beside them, the UnRAR library as a static library, and the manifest.

# Without these the programs would need MinGW's libgcc, libstdc++ and
# libwinpthread DLLs beside them.
add_link_options(-static -static-libgcc -static-libstdc++)

# The host's rcc (Debian's Qt) compresses with zstd, which the Windows Qt is built
# without: its resources would call a Qt function that is not there.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

# The tests' programs run under wine64, in the build's own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env CDMENU_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run)

find_path(UNRAR_INCLUDE_DIR unrar/dll.hpp REQUIRED)
find_library(UNRAR_LIBRARY NAMES libunrar.a unrar REQUIRED)
add_library(unrar STATIC IMPORTED)
set_target_properties(unrar PROPERTIES
  IMPORTED_LOCATION ${UNRAR_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${UNRAR_INCLUDE_DIR}
  # The library's own system needs: power state, COM and WMI (the Windows version).
  INTERFACE_LINK_LIBRARIES "powrprof;ole32;oleaut32;wbemuuid;shlwapi")

# cdmenu_windows_program(<target> <icon>): the manifest and the file's icon, linked
# into the program.
function(cdmenu_windows_program target icon)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  file(GENERATE OUTPUT ${rc} CONTENT
    "#define PROGRAM_ICON \"${icon}\"\n#include \"${PROJECT_SOURCE_DIR}/cmake/windows/program.rc\"\n")
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/windows)
endfunction()
