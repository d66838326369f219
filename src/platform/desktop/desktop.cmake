# Desktop services: notices, the session bus, one instance per user, the display, translations and the start at
# login. Includes system/, widgets/ and windowing/.
target_sources(horaweld_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LoginStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionBus.cpp
)
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Translations.cpp
)
