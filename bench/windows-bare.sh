#!/usr/bin/env bash
# Cross-builds the bare timer of the benchmark (bench/bare_timer.cpp) for Windows, against the Qt for Windows of
# the machine's cache (scripts/build-qt-windows.sh; built the first time, which takes minutes), and prints the
# path of bare_timer.exe. bench/wine.sh measures it beside the strip under Wine.
# Usage: bench/windows-bare.sh [build folder, default build/windows-bench]
set -euo pipefail

root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
folder=${1:-$root/build/windows-bench}
qt=$("$root/scripts/build-qt-windows.sh")
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORAWELD_BENCH=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DHORAWELD_QT_PREFIX="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$folder" --target bare_timer >/dev/null
realpath -- "$folder/bench/bare_timer.exe"
