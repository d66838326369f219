#!/usr/bin/env bash
# Runs the cross-built Windows tests of a build folder under Wine: one prefix and one X server for the whole run,
# shared by the tests ctest starts side by side, all inside a scratch folder removed at the end.
# Usage: tests/wine/run-tests.sh BUILD_FOLDER [ctest arguments...]
set -uo pipefail
build=${1:?usage: $0 <cross build folder> [ctest arguments...]}
shift
[ -f "$build/CTestTestfile.cmake" ] || { echo "error: no tests in $build" >&2; exit 1; }
build=$(cd -- "$build" && pwd)

# shellcheck source=wine-lib.sh
source "$(dirname -- "$0")/wine-lib.sh"
wn_init
# The tests' programs are started through wine-exec.sh, which runs only in the prefix made here.
export HORAWELD_WINE_RUN=$XV_SCRATCH
start=$(xv_now_ms)
(cd "$build" && ctest --output-on-failure --no-tests=error "$@")
status=$?
awk -v ms=$(($(xv_now_ms) - start)) 'BEGIN { printf "Windows tests under Wine: %.1f s\n", ms / 1000 }'
exit "$status"
