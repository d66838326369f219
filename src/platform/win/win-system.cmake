# The Windows forms of the system room's calls (system/ names what each does): the program's folder, code page
# 932, the user's folders, the settings files' primitives, the folder checks, the clock and the console's
# requests to end.
target_sources(horaweld_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CodePage932.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileHandles.h
  ${CMAKE_CURRENT_LIST_DIR}/FileStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OwnFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemClock.cpp
)
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Signals.cpp
)
# SHGetKnownFolderPath and CoTaskMemFree.
target_link_libraries(horaweld_core PUBLIC shell32 ole32 uuid)
