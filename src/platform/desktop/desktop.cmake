# Desktop services: notices, the session bus, one instance per user, the display, translations, the start at
# login, what a run without a window says and the tray icon. Includes system/, widgets/ and windowing/. On Windows the desktop's
# own forms of the start at login, the instance lock, the display and the session bus come from win/, and the
# notices on the session bus are not built (Qt for Windows has no D-Bus).
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Translations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrayIcon.cpp
)
if(NOT WIN32)
  target_sources(horaweld_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LoginStart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionBus.cpp
  )
  target_sources(horaweld_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Console.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Notifications.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrayTip.cpp
  )
endif()
