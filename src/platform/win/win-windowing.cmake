# Windows and the desktop on Windows, for horaweld_ui: windowing/WindowSystem.h (stay-on-top, the visible frame,
# the work areas, whether a window can be seen), notices, one instance per user and the start at login.
# Sources are added here as they are written, e.g.
#   target_sources(horaweld_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.cpp)
