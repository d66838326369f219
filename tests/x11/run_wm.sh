#!/usr/bin/env bash
# Runs the X11 tests that need a window manager: openbox on a private 1600x900 virtual X server.
# Usage: run_wm.sh <test binary>
set -uo pipefail

binary=${1:?usage: $0 <test binary>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xvfb-lib.sh
source "$here/../../scripts/xvfb-lib.sh"

# Leaks reported at exit come from Qt and fontconfig caches, not from us.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

xv_init
xv_start_server 1600x900
xv_start_wm openbox
timeout 150 "$binary"
