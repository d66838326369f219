#!/usr/bin/env bash
# Starts the clock on a private virtual X server, saves a PNG of its window
# after the first tick, and stops everything again.
# Usage: scripts/screenshot.sh <horaweld binary> <png>
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary> <png>}
png=${2:?usage: $0 <horaweld binary> <png>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

command -v import >/dev/null || xv_die "import is not installed (scripts/setup-debian.sh installs imagemagick)"
binary=$(realpath -- "$binary") || xv_die "no program at $1"
case $png in /*) ;; *) png=$PWD/$png ;; esac

xv_init
xv_start_server
xv_screenshot "$binary" "$png"
