# The Windows forms of the windowing and desktop rooms: windowing/WindowSystem.h answered by Win32 and the desktop
# window manager (the visible frame, the work areas, the topmost band, the taskbar button, the owner, whether a
# window is in sight), and desktop/'s start at login, one copy per user and a later copy's call to it, the words of
# a run without a window, and the plain answers for the display and the session bus. Included by win.cmake on Windows builds.
target_sources(horaweld_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LoginStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionBus.cpp
)
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Concealment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstanceCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrayTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowState.cpp
)
# DwmGetWindowAttribute; SHQueryUserNotificationState; the security id's text for the instance's name; the registry.
target_link_libraries(horaweld_ui PRIVATE dwmapi shell32 advapi32)
target_link_libraries(horaweld_core PRIVATE advapi32)
