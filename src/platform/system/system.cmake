# The system: the clock source, monotonic time and timers, signals, random numbers, the program's name, folder and
# version, file names, the settings files' primitives (reading, atomic replacement, code page 932) and the folders
# of the user's own. Includes only itself. The sources below the POSIX line have their Windows forms in win/.

# The version numbers reach the program only through this generated header, so project() is their one source.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/platform/system/Version.h @ONLY)

target_sources(horaweld_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClockSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShownBytes.cpp
)
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Timing.cpp
)
if(NOT WIN32)
  target_sources(horaweld_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AppPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CodePage932.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Environment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemClock.cpp
  )
  target_sources(horaweld_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Signals.cpp
  )
endif()
