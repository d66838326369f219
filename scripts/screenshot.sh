#!/usr/bin/env bash
# Starts the clock on a private virtual X server with a window manager, beside the delivered settings file, saves a PNG of its window
# after the first tick and, when a second file is named, opens the moongate timetable through the popup menu and
# saves a PNG of that window too; then stops everything again. The settings come from resources/, not from beside
# the binary (where they are the user's own), so the pictures show the same layout every time.
# Usage: scripts/screenshot.sh <horaweld binary> <strip png> [<timetable png>]
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary> <strip png> [<timetable png>]}
png=${2:?usage: $0 <horaweld binary> <strip png> [<timetable png>]}
timetable_png=${3:-}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xvfb-lib.sh
source "$here/xvfb-lib.sh"

command -v import >/dev/null || xv_die "import is not installed (scripts/setup-debian.sh installs imagemagick)"
binary=$(realpath -- "$binary") || xv_die "no program at $1"
fixture=$(dirname -- "$here")/resources/Horaweld.ini
[ -f "$fixture" ] || xv_die "no delivered settings file at $fixture"
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
png=$(absolute "$png")
[ -z "$timetable_png" ] || timetable_png=$(absolute "$timetable_png")

xv_init
xv_start_server
# With a window manager, so the strip's picture shows its frame and the title with the game day.
xv_start_wm

xv_screenshot "$binary" "$png" "$fixture" -frame
pid=$XV_SHOT_PID
wid=$XV_SHOT_WID
[ -n "$timetable_png" ] || exit 0

# The timetable as a user opens it: a right click on the strip, then the menu's access key.
windows() { xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
before=$(windows)
xdotool mousemove --window "$wid" 2 2 click 3 || xv_die "xdotool could not click the clock"
for ((i = 0; i < 250; i++)); do
  [ "$(windows)" -gt "$before" ] && break
  sleep 0.02
done
[ "$i" -lt 250 ] || xv_die "a right click opened no popup menu within 5 s"
xdotool key m || xv_die "xdotool could not press m"
# The title shows the time once the first pass has filled the rows.
list=$(xv_find_window "$pid" ' - [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' 10000) ||
  xv_die "the timetable did not open within 10 s"
# Out of the picture: the pointer, and the menu's last repaint. The window alone, without its frame: the window
# manager shortens a title longer than the narrow window.
xdotool mousemove 0 1023
sleep 0.3
mkdir -p "$(dirname -- "$timetable_png")"
import -window "$list" "$timetable_png" || xv_die "screenshot of the timetable failed"
echo "Screenshot of the timetable: $timetable_png"
