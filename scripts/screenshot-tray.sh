#!/usr/bin/env bash
# The pictures of the tray icon and the countdown: starts the clock on a private virtual X server with openbox and an
# XEmbed tray (trayer) at the bottom of the screen, with the tray icon and the countdown on, beside the delivered
# settings file; saves the strip with its countdown, then rests the pointer on the icon and saves the corner of the
# screen with the tray and the icon's tooltip. The clock reports itself synchronised (HORAWELD_SHOT_SYNC, read only
# by the screenshot build, horaweld_shot), so the strip shows no warning sign.
# Usage: scripts/screenshot-tray.sh <horaweld binary> <strip png> <tooltip png>
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary> <strip png> <tooltip png>}
strip_png=${2:?usage: $0 <horaweld binary> <strip png> <tooltip png>}
tooltip_png=${3:?usage: $0 <horaweld binary> <strip png> <tooltip png>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

command -v import >/dev/null || xv_die "import is not installed (scripts/setup-debian.sh installs imagemagick)"
command -v trayer >/dev/null || xv_die "trayer is not installed (scripts/setup-debian.sh test installs it)"
binary=$(realpath -- "$binary") || xv_die "no program at $1"
fixture=$(dirname -- "$here")/resources/Horaweld.ini
[ -f "$fixture" ] || xv_die "no delivered settings file at $fixture"
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
strip_png=$(absolute "$strip_png")
tooltip_png=$(absolute "$tooltip_png")

xv_init
xv_start_server
xv_start_wm
xv_start_tray tray_pid || xv_die "no XEmbed tray for the icon"

ini=$XV_SCRATCH/Horaweld.ini
cp -- "$fixture" "$ini"
printf '[View]\r\nTray=1\r\nCountdown=1\r\n' >>"$ini"
export HORAWELD_SHOT_SYNC=synced
xv_screenshot "$binary" "$strip_png" "$ini" -frame
pid=$XV_SHOT_PID
wid=$XV_SHOT_WID

# The icon: the program's one viewable window beside the strip, docked in the tray.
icon=""
for ((i = 0; i < 200; i++)); do
  icon=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | head -n 1)
  [ -n "$icon" ] && break
  sleep 0.05
done
[ -n "$icon" ] || xv_die "the tray icon did not dock within 10 s"
eval "$(xdotool getwindowgeometry --shell "$icon")"
before=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.2 mousemove $((X + WIDTH / 2 + 1)) $((Y + HEIGHT / 2))
for ((i = 0; i < 250; i++)); do
  [ "$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$before" ] && break
  sleep 0.02
done
[ "$i" -lt 250 ] || xv_die "no tooltip showed on the tray icon within 5 s"
tip=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | grep -vx "$icon" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$tip")"
# From the tooltip's left and top, a margin around it, to the screen's bottom right corner with the tray.
left=$((X > 8 ? X - 8 : 0))
top=$((Y > 8 ? Y - 8 : 0))
sleep 0.3
mkdir -p "$(dirname -- "$tooltip_png")"
import -window root -crop "$((1280 - left))x$((1024 - top))+${left}+${top}" +repage "$tooltip_png" ||
  xv_die "screenshot of the tooltip failed"
echo "Screenshot of the tray icon's tooltip: $tooltip_png"
