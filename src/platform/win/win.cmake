# Windows: windowing/WindowSystem.h answered by Win32 and the desktop window manager, and the Windows forms of what
# system/ and desktop/ do with POSIX and D-Bus on Linux. tests/includes/check_includes.py keeps which rooms it
# includes.
# Two lists, by the layer they stand in for: win-system.cmake adds to horaweld_core (what runs without a display),
# win-windowing.cmake to horaweld_ui.
include(${CMAKE_CURRENT_LIST_DIR}/win-system.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/win-windowing.cmake)
