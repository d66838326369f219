#!/usr/bin/env bash
# Cross-builds the Windows unit tests (tests/wine/CMakeLists.txt) into BUILD_FOLDER: Qt for Windows from the
# machine's cache (scripts/build-qt-windows.sh builds it the first time), then the tests with the mingw-w64 toolchain.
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
cmake -S "$repo/tests/wine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
  "-DHORAWELD_QT_PREFIX=$qt" >/dev/null
cmake --build "$build" -j "$jobs"
echo "Windows unit tests built in $(($(date +%s) - start)) s (Qt: $qt)"
