# Cross-building for 64-bit Windows with Debian's mingw-w64 compilers. The -posix compilers give std::thread and
# std::mutex (the -win32 ones do not). Used for Qt's own build (scripts/build-qt-windows.sh) and for the program's
# (make windows); the folder of a Qt built with it is added to the find root by HORAWELD_QT_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HORAWELD_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HORAWELD_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HORAWELD_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${HORAWELD_MINGW}-windres)

# Libraries, headers and CMake packages come only from the Windows side; programs (moc, rcc, ...) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${HORAWELD_MINGW})
if(HORAWELD_QT_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${HORAWELD_QT_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${HORAWELD_QT_PREFIX})
endif()
# try_compile() projects see the toolchain again; the Qt folder goes with them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HORAWELD_QT_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
