#!/usr/bin/env bash
# The README's picture of the strip at 70 % over another window: on a private virtual X server under xfwm4 with its
# compositor (opacity shows only under one), the strip from the delivered settings file with [View] Opacity=70 and
# stay-on-top, over xedit's window showing a page of the README; the picture is the part of the screen around the
# strip, as the compositor shows it.
# Usage: scripts/screenshot-seethrough.sh <horaweld binary> <png>
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary> <png>}
png=${2:?usage: $0 <horaweld binary> <png>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

command -v import >/dev/null || xv_die "import is not installed (scripts/setup-debian.sh installs imagemagick)"
command -v xedit >/dev/null || xv_die "xedit is not installed (scripts/setup-debian.sh installs x11-apps)"
binary=$(realpath -- "$binary") || xv_die "no program at $1"
root=$(dirname -- "$here")
case $png in /*) ;; *) png=$PWD/$png ;; esac

xv_init
xv_start_server
xv_start_wm xfwm4
xv_selection_owned _NET_WM_CM_S0 || xv_die "xfwm4's compositor does not run"

# The window below: the README's opening, in xedit.
sed -n '3,40p' "$root/README.md" | fold -s -w 110 >"$XV_SCRATCH/README"
cd "$XV_SCRATCH" || xv_die "no scratch folder"
xv_spawn below_pid xedit -geometry 940x320+0+0 README
cd - >/dev/null || exit 1
below=""
for ((i = 0; i < 250; i++)); do
  below=$(xdotool search --onlyvisible --name 'xedit|README' 2>/dev/null | head -n 1)
  [ -n "$below" ] && break
  sleep 0.02
done
[ -n "$below" ] || xv_die "xedit showed no window"
sleep 0.5

folder=$XV_SCRATCH/app
xv_isolated_copy "$binary" "$folder"
# The strip across the middle of the text, at 70 %, on top.
{ tr -d '\r' <"$root/resources/Horaweld.ini"; printf '[Setting]\nTop=2100\nLeft=450\nAlwaysOnTop=1\n[View]\nOpacity=70\n'; } |
  sed 's/$/\r/' >"$folder/Horaweld.ini"
export HORAWELD_SHOT_SYNC=synced
export XDG_CONFIG_HOME=$XV_SCRATCH/config
xv_spawn pid "$folder/$(basename -- "$binary")"
wid=$(xv_find_window "$pid" "$XV_TICK_TITLE" 10000) || xv_die "the clock showed no window titled Horaweld(n/40)"
sleep 1
xdotool mousemove 1270 1010
sleep 0.3
mkdir -p "$(dirname -- "$png")"
import -window root -crop 940x150+0+112 +repage "$png" || xv_die "screenshot failed"
echo "Screenshot of the strip at 70 %: $png"
