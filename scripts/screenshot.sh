#!/usr/bin/env bash
# Starts the clock on a private virtual X server with a window manager, beside the delivered settings file, saves a PNG of its window
# after the first tick and, when a second file is named, opens the moongate timetable through the popup menu and
# saves a PNG of that window too; then stops everything again. The settings come from resources/, not from beside
# the binary (where they are the user's own), so the pictures show the same layout every time.
# With a third and a fourth file, the clock is started again with a clock that reports itself out of step with
# its time server: the third picture is the strip with its warning sign and the sign's tooltip, the fourth the
# dialog that sets the game clock from a typed game time. The clock's state is set through HORAWELD_SHOT_SYNC,
# which only the screenshot build of the program (horaweld_shot) reads. With a sixth file, before that restart,
# two destinations of the open timetable are watched through its right-click menu, as a user does it, and the
# picture is the timetable with their marks and the menu open on one of them.
# Usage: scripts/screenshot.sh <horaweld binary> <strip png> [<timetable png>
#          [<unsynced strip png> <dialog png> [<timetable with alerts png>]]]
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary> <strip png> [<timetable png>]}
png=${2:?usage: $0 <horaweld binary> <strip png> [<timetable png>]}
timetable_png=${3:-}
unsynced_png=${4:-}
dialog_png=${5:-}
alerts_png=${6:-}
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
[ -z "$unsynced_png" ] || unsynced_png=$(absolute "$unsynced_png")
[ -z "$dialog_png" ] || dialog_png=$(absolute "$dialog_png")
[ -z "$alerts_png" ] || alerts_png=$(absolute "$alerts_png")

xv_init
xv_start_server
# With a window manager, so the strip's picture shows its frame and the title with the game day.
xv_start_wm

export HORAWELD_SHOT_SYNC=synced
xv_screenshot "$binary" "$png" "$fixture" -frame
pid=$XV_SHOT_PID
wid=$XV_SHOT_WID
[ -n "$timetable_png" ] || exit 0

# menu_command KEY: a right click on the strip, as a user opens the popup menu, then the item's access key.
windows() { xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
menu_command() {
  local before i
  before=$(windows)
  xdotool mousemove --window "$wid" 2 2 click 3 || xv_die "xdotool could not click the clock"
  for ((i = 0; i < 250; i++)); do
    [ "$(windows)" -gt "$before" ] && break
    sleep 0.02
  done
  [ "$i" -lt 250 ] || xv_die "a right click opened no popup menu within 5 s"
  xdotool key "$1" || xv_die "xdotool could not press $1"
}

menu_command m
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
[ -n "$unsynced_png" ] && [ -n "$dialog_png" ] || exit 0

if [ -n "$alerts_png" ]; then
  # A destination's label in row ROW of the timetable, at 96 dpi: rows of 180 twips from 60 twips down, the
  # destination column ending 180 twips before the window's right edge.
  eval "$(xdotool getwindowgeometry --shell "$list")"
  list_width=$WIDTH
  row_y() { echo $((4 + ($1 - 1) * 12 + 6)); }
  destination_x=$((list_width - 12 - 40))
  # destination_menu ROW: a right click on the row's destination; prints the menu's window.
  destination_menu() {
    local before i menu
    before=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | sort)
    xdotool mousemove --window "$list" "$destination_x" "$(row_y "$1")" click 3 ||
      xv_die "xdotool could not click the timetable"
    for ((i = 0; i < 250; i++)); do
      menu=$(comm -13 <(echo "$before") <(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | sort) |
        head -n 1)
      [ -n "$menu" ] && break
      sleep 0.02
    done
    [ -n "$menu" ] || xv_die "a right click on row $1 of the timetable opened no menu within 5 s"
    echo "$menu"
  }
  # Rows 1 and 3 lead to two different destinations; each is watched from the menu's first command.
  for row in 1 3; do
    destination_menu "$row" >/dev/null
    xdotool key Down Return || xv_die "xdotool could not choose in the menu"
    sleep 0.3
  done
  grep -qa '^\[Alert\]' "$XV_SCRATCH/app/Horaweld.ini" && grep -qa '^Watch2=' "$XV_SCRATCH/app/Horaweld.ini" ||
    xv_die "the timetable's menu stored no two watched destinations"
  menu=$(destination_menu 3)
  # The pointer off the menu, so no item shows as hovered.
  xdotool mousemove 0 1023
  sleep 0.5
  # The timetable's frame and the menu, whichever reaches further.
  read -r left top < <(xv_frame_origin "$list") || xv_die "cannot read where the timetable is"
  info=$(xwininfo -id "$list") || xv_die "cannot read where the timetable is"
  client_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  client_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  # The client area and the frame's border of one pixel beside and below it.
  right=$((client_x + $(sed -n 's/^ *Width: *//p' <<<"$info") + 1))
  bottom=$((client_y + $(sed -n 's/^ *Height: *//p' <<<"$info") + 1))
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  right=$((X + WIDTH > right ? X + WIDTH : right))
  bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
  mkdir -p "$(dirname -- "$alerts_png")"
  import -window root -crop "$((right - left))x$((bottom - top))+${left}+${top}" +repage "$alerts_png" ||
    xv_die "screenshot of the timetable with its alert marks failed"
  echo "Screenshot of the timetable with alert marks: $alerts_png"
  xdotool key Escape
  sleep 0.2
fi

# Quit, and start again with a clock that reports itself out of step by up to 16 s (the kernel's largest bound).
menu_command q
xv_wait_exit "$pid" 15000 || xv_die "the clock did not quit within 15 s"
export HORAWELD_SHOT_SYNC=unsynced:16000000
xv_screenshot "$binary" "$XV_SCRATCH/unsynced-strip.png" "$fixture"
pid=$XV_SHOT_PID
wid=$XV_SHOT_WID
# The pointer on the warning sign (the first pixel of its amber), so its tooltip shows; the picture holds the
# framed strip and the tooltip below it.
convert "$XV_SCRATCH/unsynced-strip.png" -depth 8 "$XV_SCRATCH/unsynced-strip.txt" || xv_die "cannot read the picture"
sign=$(grep -im1 '#F5A623' "$XV_SCRATCH/unsynced-strip.txt" | cut -d: -f1)
[ -n "$sign" ] || xv_die "the strip shows no warning sign"
IFS=, read -r sign_x sign_y <<<"$sign"
xdotool mousemove --window "$wid" "$((sign_x + 2))" "$((sign_y + 4))" || xv_die "xdotool could not move the pointer"
sleep 1.5
read -r left top < <(xv_frame_origin "$wid") || xv_die "cannot read where the strip is"
tip=$(xdotool search --all --onlyvisible --pid "$pid" --name '' 2>/dev/null | while read -r w; do
  [ "$w" != "$wid" ] && echo "$w"; done | head -n 1)
[ -n "$tip" ] || xv_die "no tooltip showed on the warning sign"
eval "$(xdotool getwindowgeometry --shell "$tip")"
tip_right=$((X + WIDTH))
tip_bottom=$((Y + HEIGHT))
eval "$(xdotool getwindowgeometry --shell "$wid")"
frame_right=$((X + WIDTH + 1))
right=$((tip_right > frame_right ? tip_right : frame_right))
mkdir -p "$(dirname -- "$unsynced_png")"
import -window root -crop "$((right - left + 8))x$((tip_bottom - top + 8))+${left}+${top}" +repage "$unsynced_png" ||
  xv_die "screenshot of the strip with its warning failed"
echo "Screenshot of the strip with its clock warning: $unsynced_png"

# The dialog as a user opens it, with a game time typed.
xdotool mousemove 0 1023
sleep 0.5
menu_command g
dialog=$(xv_find_window "$pid" '^ゲーム内時刻に合わせる$' 10000) || xv_die "the dialog did not open within 10 s"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
xdotool type --delay 100 '07:05' || xv_die "xdotool could not type into the dialog"
xdotool mousemove 0 1023
sleep 0.5
mkdir -p "$(dirname -- "$dialog_png")"
import -frame -window "$dialog" "$dialog_png" || xv_die "screenshot of the dialog failed"
echo "Screenshot of the dialog: $dialog_png"
