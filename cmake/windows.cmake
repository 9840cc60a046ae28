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

# Looked for at every configure: the library built anew (its patches changed) lies
# in a folder of another name, and the one found before is gone.
unset(UNRAR_INCLUDE_DIR CACHE)
unset(UNRAR_LIBRARY CACHE)
find_path(UNRAR_INCLUDE_DIR unrar/dll.hpp REQUIRED)
find_library(UNRAR_LIBRARY NAMES libunrar.a unrar REQUIRED)
add_library(unrar STATIC IMPORTED)
set_target_properties(unrar PROPERTIES
  IMPORTED_LOCATION ${UNRAR_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${UNRAR_INCLUDE_DIR}
  # The library's own system needs: power state, COM and WMI (the Windows version).
  INTERFACE_LINK_LIBRARIES "powrprof;ole32;oleaut32;wbemuuid;shlwapi")

# cdmenu_windows_program(<target> <icon> <description> [QT]): the manifest, the file's
# icon and its version record, linked into the program. A Qt program (QT) also
# carries the qt.conf that points Qt at the program's own folder.
function(cdmenu_windows_program target icon description)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  string(REPLACE "." "," numbers "${PROJECT_VERSION}.0")
  file(GENERATE OUTPUT ${rc} CONTENT
    "#define PROGRAM_ICON \"${icon}\"
#define PROGRAM_NAME \"${name}\"
#define PROGRAM_DESCRIPTION \"${description}\"
#define PROGRAM_VERSION \"${PROJECT_VERSION}\"
#define PROGRAM_VERSION_NUMBERS ${numbers}
#include \"${PROJECT_SOURCE_DIR}/cmake/windows/program.rc\"
")
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
    "${icon};${PROJECT_SOURCE_DIR}/cmake/windows/program.manifest;${PROJECT_SOURCE_DIR}/cmake/windows/program.rc")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/windows)
  if("QT" IN_LIST ARGN)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/windows/qtconf.qrc)
  endif()
endfunction()
