# windowing/WindowSystem.h answered by the X server through xcb. Includes system/, widgets/, windowing/ and itself.
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Concealment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Compositing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Activation.cpp
)
target_link_libraries(horaweld_ui PUBLIC PkgConfig::XCB)
