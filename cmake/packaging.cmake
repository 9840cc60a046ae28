# Installing the programs, and the Debian package made from an installed tree.
#
#   cmake --install BUILD [--prefix DIR]
#       bin/            cdmenu, dxcheck, disccheck
#       LIBDIR/cdmenu/  libdsetup.so, which dxcheck finds relative to itself
#                       (LIBDIR is lib/<multiarch triplet> where the system has one)
#       bin/            make-disc-image, the disc maker, with in share/cdmenu/ what it
#                       needs: make-disc-bundle, the bundle's host list, autorun.sh,
#                       elf.sh and command-line.sh (the shell the two scripts share
#                       with the source tree's), the new disc's folder and the
#                       programs' source archive
#       share/          the desktop entry, cdmenu's icons, a man page per program,
#                       the AppStream metadata (metainfo/), the licence
#                       (doc/cdmenu/copyright) and the changelog
#   cpack -G DEB        (in BUILD, a release build) cdmenu_VERSION_ARCH.deb, its
#                       dependencies computed by dpkg-shlibdeps
include(GNUInstallDirs)

set(installed_programs cdmenu dxcheck disccheck)
# What an install needs built: `cmake --build BUILD --target programs`.
add_custom_target(programs DEPENDS ${installed_programs} dsetup source_archive)

install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The disc tools, so that a studio makes its disc from the installed programs,
# without the source tree: make-disc-image finds its parts in share/cdmenu beside
# its bin folder, and the programs' source travels from there onto the disc.
set(disc_tools ${CMAKE_INSTALL_DATADIR}/cdmenu)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/make-disc-image DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/make-disc-bundle ${CMAKE_SOURCE_DIR}/packaging/disc/autorun.sh
        DESTINATION ${disc_tools})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/disc/host-libraries ${CMAKE_SOURCE_DIR}/scripts/lib/elf.sh
        ${CMAKE_SOURCE_DIR}/scripts/lib/command-line.sh DESTINATION ${disc_tools})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/disc/new-disc DESTINATION ${disc_tools} USE_SOURCE_PERMISSIONS)
install(FILES ${CDMENU_SOURCE_ARCHIVE} DESTINATION ${disc_tools}/source)
# What lintian says of the disc tools and why it does not hold for them.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides RENAME cdmenu
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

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
foreach(program ${installed_programs} make-disc-image)
  configure_file(${packaging}/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1 COPYONLY)
  execute_process(COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/man/${program}.1
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/man/${program}.1.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# What software centres list, as AppStream metadata, dated as the changelog's
# latest entry.
file(STRINGS ${packaging}/debian/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${changelog_trailer}")
execute_process(COMMAND date -u -d "${changelog_date}" +%Y-%m-%d OUTPUT_VARIABLE RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(appstream_id org.example.cdmenu)
configure_file(${packaging}/cdmenu.metainfo.xml ${CMAKE_BINARY_DIR}/${appstream_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${appstream_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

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
# In the contrib component: free itself, the package needs the non-free libunrar5.
set(CPACK_DEBIAN_PACKAGE_SECTION contrib/otherosfs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The design's typefaces, which the programs load: Wine's MS Sans Serif and
# Liberation Sans, Arial's metric twin (dpkg-shlibdeps adds the libraries).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2")
# Programs started by name rather than linked: the desktop's text editor, and wine
# for the disc's Windows programs (DirectX setup, the game). The disc maker's
# tools, which a player does not need: xorriso writes the image, patchelf,
# binutils, icu-devtools and gcc lay out the programs' libraries, and rar
# (non-free) makes the archive.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine, xorriso, patchelf, binutils, icu-devtools, gcc, rar")
include(CPack)
