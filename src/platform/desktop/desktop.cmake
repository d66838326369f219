# Desktop services: notices, the session bus, one instance per user (and a later copy's call to it), the display,
# translations, the start at login, what a run without a window says, the event sounds (libcanberra) and the tray
# icon. Includes system/, widgets/ and windowing/. On Windows the desktop's own forms of the start at login, the
# instance lock and call, the display and the session bus come from win/, and the notices on the session bus and
# their sounds are not built (Qt for Windows has no D-Bus, and the notification area sounds by itself).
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
    ${CMAKE_CURRENT_LIST_DIR}/CanberraSound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Console.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceCall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Notifications.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrayTip.cpp
  )
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CANBERRA REQUIRED IMPORTED_TARGET libcanberra)
  target_link_libraries(horaweld_ui PRIVATE PkgConfig::CANBERRA)
endif()
