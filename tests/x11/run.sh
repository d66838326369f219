#!/usr/bin/env bash
# Runs X11 tests on a private virtual X server, with a window manager where one is named.
# Usage: run.sh <test binary> [WIDTHxHEIGHT WINDOW_MANAGER]
set -uo pipefail

binary=${1:?usage: $0 <test binary> [WIDTHxHEIGHT WINDOW_MANAGER]}
size=${2:-}
wm=${3:-}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xvfb-lib.sh
source "$here/../../scripts/xvfb-lib.sh"

# Leaks reported at exit come from Qt and fontconfig caches, not from us.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

xv_init
xv_start_server $size
if [ -n "$wm" ]; then
  xv_start_wm "$wm"
  timeout 150 "$binary"
else
  timeout 120 "$binary"
fi
