#!/usr/bin/env bash
# Starts the clock: on the user's display when there is one, otherwise on a
# virtual X server, where it saves a screenshot of the window under build/.
# Usage: scripts/run.sh <horaweld binary>
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary>}
[ -x "$binary" ] || { echo "error: no executable program at $binary" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ]; then
  exec "$binary"
fi

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$here")
echo "No display is set: starting the clock on a virtual X server instead."
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"
command -v import >/dev/null || xv_die "import is not installed (scripts/setup-debian.sh installs imagemagick)"
binary=$(realpath -- "$binary") || xv_die "no program at $1"
xv_init
xv_start_server
# With the settings file beside the program: the picture shows the user's own clock.
xv_screenshot "$binary" "$root/build/horaweld-screenshot.png"
