# The source of the programs, as a disc carries it: an archive of the tree this
# build compiles (scripts/make-source-archive), made anew at every build and
# rewritten only when the tree changed. make-disc-bundle and make-disc-image find
# it beside the programs (BUILD/source/), an installed tree in share/cdmenu/source/.
string(REPLACE "." "_" source_archive_version ${PROJECT_VERSION})
set(CDMENU_SOURCE_ARCHIVE ${CMAKE_BINARY_DIR}/source/cdmenu_${source_archive_version}.txz)
add_custom_target(source_archive ALL
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-source-archive --exclude ${CMAKE_BINARY_DIR} ${CDMENU_SOURCE_ARCHIVE}
  BYPRODUCTS ${CDMENU_SOURCE_ARCHIVE}
  COMMENT "Packing the source tree"
  VERBATIM)
