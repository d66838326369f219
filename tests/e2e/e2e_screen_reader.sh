#!/usr/bin/env bash
# End-to-end check that every window's texts reach a screen reader: on a private virtual X server, a private
# D-Bus session bus and accessibility bus, with the screen-reader switch on as a screen reader sets it, the clock
# opens the timetable, the weekday popup and the version window through its popup menu's access keys, and
# read_aloud.py reads all four through the accessibility bus once and checks the texts against what they show,
# then listens to what the program announces across the next game midnight.
# Usage: e2e_screen_reader.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

# The system's python3 with the Debian bindings, whatever python3 comes first on the PATH.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
for tool in dbus-daemon dbus-send "$python" "$launcher" "$registry"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-debian.sh test installs it)"
done
"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null ||
  fail "$python cannot load the Atspi bindings (scripts/setup-debian.sh test installs them)"

e2e_start_session_bus
unset AT_SPI_BUS_ADDRESS

# session_call DEST PATH METHOD ARGS...: one call on the session bus, its reply printed.
session_call() {
  local dest=$1 path=$2 method=$3
  shift 3
  dbus-send --session --print-reply --reply-timeout=2000 --dest="$dest" "$path" "$method" "$@" 2>/dev/null
}
# wait_for_name NAME: until NAME has an owner on the bus dbus-send is pointed at by the extra arguments.
wait_for_name() {
  local name=$1 i
  shift
  for ((i = 0; i < 200; i++)); do
    dbus-send "$@" --print-reply --reply-timeout=1000 --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:"$name" 2>/dev/null | grep -q 'boolean true' && return 0
    sleep 0.05
  done
  return 1
}

# --- the accessibility bus and its registry ------------------------------------------
# The launcher keeps the screen-reader switch in the desktop settings; in memory here, not in the user's.
xv_spawn launcher_pid env GSETTINGS_BACKEND=memory "$launcher" --launch-immediately
wait_for_name org.a11y.Bus --session || fail "the accessibility bus launcher did not come up within 10 s"
a11y_address=$(session_call org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | sed -n 's/^ *string "\(.*\)"$/\1/p')
[ -n "$a11y_address" ] || fail "the accessibility bus launcher gave no address"
xv_spawn registry_pid "$registry"
wait_for_name org.a11y.atspi.Registry --bus="$a11y_address" ||
  fail "the accessibility registry did not come up within 10 s"
# What a screen reader does when it starts: it tells the desktop that one runs.
session_call org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null ||
  fail "could not turn the screen-reader switch on"
session_call org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Get string:org.a11y.Status \
  string:ScreenReaderEnabled | grep -q 'boolean true' || fail "the screen-reader switch did not stay on"
pass "session bus, accessibility bus at $a11y_address, screen reader switched on"

# --- the clock and its three other windows ----------------------------------------------
# An offset that ends the game day about 12 s after the start, while the screen reader listens: the day number
# moves on half a second before game midnight, and nothing but the clock's own texts may change with it. The game
# day that ends is never the 40th: when the game clock passes its real day's midnight, the rotation moves on with
# the real date, and the gate's destination changes with it. Late in the real day the offset is negative instead,
# ending the 39th.
adjust=$("$python" -c '
import datetime, math
now = datetime.datetime.now()
flip = (now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6 + 12) % 86400
end = math.ceil(flip / 2160) * 2160
if end >= 86400:
    end -= 2160
print("%.2f" % (end - 0.5 - flip))') || fail "could not work out the clock offset"
sed -i "s/^Adjust=.*\r\$/Adjust=$adjust\r/" "$ini"
grep -q "^Adjust=$adjust"$'\r'"\$" "$ini" || fail "could not set the clock offset $adjust in $ini"
xv_spawn clock_pid "$program"
main_wid=$(xv_find_window "$clock_pid" "$XV_TICK_TITLE" 30000) || fail "no window titled Horaweld(n/40) within 30 s"
pass "main window up: '$(xv_window_title "$main_wid")'"

count_windows() { xdotool search --all --onlyvisible --pid "$clock_pid" --name '.*' 2>/dev/null | wc -l; }
# menu_command KEY: right click on the strip, wait for the menu, press the item's access key.
menu_command() {
  local before i
  before=$(count_windows)
  xdotool mousemove --window "$main_wid" 2 2 click 3 || fail "xdotool could not click the window"
  for ((i = 0; i < 250; i++)); do
    [ "$(count_windows)" -gt "$before" ] && break
    kill -0 "$clock_pid" 2>/dev/null || fail "the program ended while opening its popup menu"
    sleep 0.02
  done
  [ "$i" -lt 250 ] || fail "a right click opened no popup menu within 5 s"
  xdotool key "$1" || fail "xdotool could not press $1"
}

menu_command m
xv_find_window "$clock_pid" '^ムーンゲートリスト - ' 10000 >/dev/null || fail "no timetable within 10 s of the access key m"
# The version window is modal, so the popup comes first; the reader has the rest of its five seconds. A screen
# reader waiting for notifications hears the popup as it shows itself.
ready=$XV_SCRATCH/listening
"$python" "$e2e_dir/read_aloud.py" --notification "$clock_pid" "$ready" 10 &
listener_pid=$!
XV_PIDS+=("$listener_pid")
for ((i = 0; i < 200; i++)); do
  [ -s "$ready" ] && break
  kill -0 "$listener_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$ready" ] || fail "the notification listener did not start within 10 s"
menu_command w
wait "$listener_pid" || fail "the screen reader was not told of the weekday popup as it appeared"
xv_find_window "$clock_pid" '^曜日効果$' 5000 >/dev/null || fail "no weekday popup within 5 s of the access key w"
pass "the weekday popup showed itself as a notification"
menu_command v
xv_find_window "$clock_pid" '^Version info\. of Horaweld$' 5000 >/dev/null ||
  fail "no version window within 5 s of the access key v"
pass "timetable, weekday popup and version window open"

# --- read them as a screen reader would ---------------------------------------------------
"$python" "$e2e_dir/read_aloud.py" "$clock_pid" "$ini" || fail "the screen reader did not hear what the windows show"
pass "the screen reader heard the strip, the timetable's rows, the popup and the version window"

# --- close the version window and quit ------------------------------------------------
xdotool key Escape || fail "xdotool could not press Escape"
for ((i = 0; i < 100; i++)); do
  xdotool search --all --onlyvisible --pid "$clock_pid" --name '^Version info\. of Horaweld$' >/dev/null 2>&1 || break
  sleep 0.05
done
[ "$i" -lt 100 ] || fail "the version window was still open 5 s after Esc"

# --- the program's own notice of a moongate opening ------------------------------------------------------
# No notification server runs on this bus, so the alerts' test notice comes in the program's own window, which a
# screen reader reads out as it appears.
: >"$ready"
"$python" "$e2e_dir/read_aloud.py" --notification "$clock_pid" "$ready" 10 alert &
listener_pid=$!
XV_PIDS+=("$listener_pid")
for ((i = 0; i < 200; i++)); do
  [ -s "$ready" ] && break
  kill -0 "$listener_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$ready" ] || fail "the notification listener did not start within 10 s"
menu_command t
setting_wid=$(xv_find_window "$clock_pid" '^開門の通知$' 5000) || fail "no alert settings window within 5 s of the access key t"
xdotool key --window "$setting_wid" alt+e || fail "xdotool could not press Alt+E"
wait "$listener_pid" || fail "the screen reader was not told of the alert notice as it appeared"
pass "the alert notice showed itself as a notification and read its title and times"
xdotool windowclose "$setting_wid" 2>/dev/null || xdotool key --window "$setting_wid" Escape
menu_command q
xv_wait_exit "$clock_pid" 15000 || fail "the program was still running 15 s after q in the popup menu"
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the program exited with status $XV_EXIT_STATUS, expected 0"
pass "Esc closed the version window and q ended the program, status 0"

echo "e2e_screen_reader: all checks passed"
