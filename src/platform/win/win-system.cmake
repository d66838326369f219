# The system on Windows, for horaweld_core: the settings file beside the program and its atomic write and lock,
# code page 932 through Windows' own conversion, the clock source, the program's own facts and folders.
# Sources are added here as they are written, e.g.
#   target_sources(horaweld_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ClockSource.cpp)
