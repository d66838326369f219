#!/usr/bin/env bash
# Runs the X11 desktop-piece tests on a private virtual X server.
# Usage: run.sh <x11_tests binary>
set -uo pipefail

binary=${1:?usage: $0 <x11_tests binary>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xvfb-lib.sh
source "$here/../../scripts/xvfb-lib.sh"

# Leaks reported at exit come from Qt and fontconfig caches, not from us.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

xv_init
xv_start_server
timeout 120 "$binary"
