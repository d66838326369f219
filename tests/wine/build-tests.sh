#!/usr/bin/env bash
# Cross-builds the Windows tests into BUILD_FOLDER: Qt for Windows from the machine's cache (scripts/build-qt-windows.sh
# builds it the first time), then the main project for Windows with its tests (tests/wine/CMakeLists.txt), each test
# started through tests/wine/wine-exec.sh.
# Usage: tests/wine/build-tests.sh BUILD_FOLDER [JOBS]
set -euo pipefail
build=${1:?usage: $0 <build folder> [jobs]}
jobs=${2:-$(nproc)}
repo=$(cd -- "$(dirname -- "$0")/../.." && pwd)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
[ -f "$toolchain" ] || { echo "error: no toolchain file at $toolchain" >&2; exit 1; }

start=$(date +%s)
qt=$(HORAWELD_JOBS=$jobs "$repo/scripts/build-qt-windows.sh")
[ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "error: scripts/build-qt-windows.sh gave no Qt ($qt)" >&2; exit 1; }
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
  "-DHORAWELD_QT_PREFIX=$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DHORAWELD_TESTS=ON "-DCMAKE_CROSSCOMPILING_EMULATOR=$repo/tests/wine/wine-exec.sh" >/dev/null
# Only the test programs: horaweld.exe and its archive are make windows' part.
cmake --build "$build" -j "$jobs" --target all_wine_tests
echo "Windows tests built in $(($(date +%s) - start)) s (Qt: $qt)"
