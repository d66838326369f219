# The platform layer: our toolkit on Qt, POSIX and the desktop's services, in rooms that stand on one another.
# Each room's list adds its sources to horaweld_core (what runs without a display) or horaweld_ui. From the
# bottom: system/ (time, signals, random numbers, the program's own facts, file names and folders), widgets/ (the
# controls and what they are drawn with), windowing/ (top-level windows, their placement, dialogs, sight),
# desktop/ (notices, the session bus, one instance, the display, translations, the start at login). The
# per-system folders (x11/, fallback/, win/) answer windowing/WindowSystem.h, one of them per build.
# tests/includes/check_includes.py holds which room may include which.
include(${CMAKE_CURRENT_LIST_DIR}/system/system.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/widgets/widgets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/windowing/windowing.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/desktop/desktop.cmake)

# The window-system calls beyond Qt (windowing/WindowSystem.h: the above layer through the window manager, the
# property-change events, the notification area, whether a window is covered, minimised or on another workspace)
# go to the X server from x11/ when xcb (and its shape extension's library) is found. Without it, or with HORAWELD_X11=OFF, fallback/ answers
# instead: windows keep to Qt's own stay-on-top flag, no tray is found, and only Qt's exposed state tells whether
# a window can be seen. HORAWELD_WITH_X11 tells the tests which one was built. A build for Windows takes win/
# instead of both, which also holds the Windows forms of the system's and the desktop's POSIX and D-Bus parts
# (each room's list leaves those out with if(WIN32)).
set(HORAWELD_WITH_X11 OFF)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/win/win.cmake)
  return()
endif()
if(HORAWELD_X11)
  find_package(PkgConfig)
  if(PkgConfig_FOUND)
    pkg_check_modules(XCB IMPORTED_TARGET xcb xcb-shape)
  endif()
  if(XCB_FOUND)
    set(HORAWELD_WITH_X11 ON)
  endif()
endif()
if(HORAWELD_WITH_X11)
  include(${CMAKE_CURRENT_LIST_DIR}/x11/x11.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/fallback/fallback.cmake)
endif()
