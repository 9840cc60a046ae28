# The launcher: its logic is a library of its own so tests drive the real code;
# the program is main.cpp and the icon over it, linked at load time against the
# DirectX setup library, which it finds next to itself (and, once installed, in the
# private library folder the install rules add).
add_library(dxcheck_launcher STATIC ${CMAKE_CURRENT_LIST_DIR}/launcher.cpp)
target_include_directories(dxcheck_launcher PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(dxcheck_launcher PUBLIC dsetup platform)

add_executable(dxcheck ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/resources/dxcheck.qrc)
target_link_libraries(dxcheck PRIVATE dxcheck_launcher platform startup Qt6::Widgets)
# The same relative search path in the build as once installed: no build folder is
# recorded, and nothing pads it with empty entries (which the loader reads as the
# current folder).
set_target_properties(dxcheck PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
