# windowing/WindowSystem.h answered by the X server through xcb. Includes system/, widgets/, windowing/ and itself.
# XFixes tells when a compositing manager comes or goes; the shape extension whether a window is shaped.
pkg_check_modules(XCB_EXTENSIONS IMPORTED_TARGET xcb-xfixes xcb-shape)
if(NOT XCB_EXTENSIONS_FOUND)
  message(FATAL_ERROR "xcb-xfixes and xcb-shape are missing (scripts/setup-debian.sh installs them), "
                      "or configure with -DHORAWELD_X11=OFF")
endif()
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Compositor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StackingOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Concealment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Activation.cpp
)
target_link_libraries(horaweld_ui PUBLIC PkgConfig::XCB PkgConfig::XCB_EXTENSIONS)
