#!/usr/bin/env bash
# End-to-end check of setting the game clock by typing the game time, on a private virtual X server with a window
# manager. The dialog is opened each time through the popup menu's access key g: Esc leaves everything as it was;
# a typed game time confirmed with Enter is stored as the offset that puts the game clock in the middle of that
# game minute at the moment of the key, and the strip's title follows it over game midnight; full-width digits
# work the same. Last, the strip's warning sign shows exactly when the kernel reports the system clock out of step.
# Usage: e2e_calibrate.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
xv_start_wm

DIALOG='^ゲーム内時刻に合わせる$'
python=/usr/bin/python3

# The offset that puts the game clock 30 real seconds (20 game minutes) into game day 21 now: the strip starts a
# little after game 00:20 of day 21.
adjust=$(awk -v now="$(seconds_since_midnight)" 'BEGIN { printf "%.2f", 20 * 2160 + 30 - now }')
sed -i "s/^Adjust=[^\r]*\r\$/Adjust=$adjust\r/" "$ini"
[ "$(e2e_setting_value Adjust)" = "$adjust" ] || fail "could not set Adjust=$adjust in $ini"

e2e_start pid wid
[ "$(xv_window_title "$wid")" = 'Horaweld(21/40)' ] || fail "the strip starts as '$(xv_window_title "$wid")', expected day 21"
pass "strip up at game day 21, a little after 00:20"

shows_title() { [ "$(xv_window_title "$wid")" = "$1" ]; }
gone() { [ -z "$(e2e_windows "$pid" "$DIALOG")" ]; }
# open_dialog: the command through its access key; the dialog's window id.
open_dialog() {
  local dialog
  e2e_menu_command "$pid" "$wid" g
  dialog=$(xv_find_window "$pid" "$DIALOG" 10000) || fail "the access key g showed no dialog titled ゲーム内時刻に合わせる"
  xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || fail "could not activate the dialog"
  echo "$dialog"
}

# --- Esc changes nothing -----------------------------------------------------------
sum=$(sha256sum <"$ini")
dialog=$(open_dialog)
xdotool type --delay 30 '07:05' || fail "xdotool could not type into the dialog"
xdotool key Escape
e2e_poll 3000 gone || fail "Esc did not close the dialog"
sleep 0.3
[ "$(sha256sum <"$ini")" = "$sum" ] || fail "the dialog, closed with Esc, changed Horaweld.ini"
shows_title 'Horaweld(21/40)' || fail "after Esc the title is '$(xv_window_title "$wid")'"
pass "Esc closed the dialog and left Horaweld.ini and the game day as they were"

# position_at SECONDS ADJUST: where in its game day (0..2160 real seconds) the game clock stands.
position_at() { awk -v t="$1" -v a="$2" 'BEGIN { x = t + a; x -= 2160 * int(x / 2160); if (x < 0) x += 2160; printf "%.3f\n", x }'; }

# confirm TEXT HH MM TITLE: types TEXT into a fresh dialog and presses Enter; the stored offset must put the game
# clock, at the moment of the key, in the middle of game minute HH:MM, and the title must read TITLE.
confirm() {
  local text=$1 hour=$2 minute=$3 title=$4 before after stored middle
  dialog=$(open_dialog)
  xdotool type --delay 150 "$text" || fail "xdotool could not type $text"
  before=$(seconds_since_midnight)
  xdotool key Return
  e2e_poll 3000 gone || fail "Enter did not close the dialog after $text"
  after=$(seconds_since_midnight)
  stored=$(e2e_setting_value Adjust)
  [ -n "$stored" ] && [ "$stored" != "$adjust" ] || fail "after $text and Enter the stored Adjust is '$stored'"
  # Between the two readings the game clock passed the middle of the minute: before it at the first, after it
  # at the second (a hundredth of slack for the clock's resolution).
  middle=$(awk -v h="$hour" -v m="$minute" 'BEGIN { print h * 90 + m * 1.5 + 0.75 }')
  awk -v p="$(position_at "$before" "$stored")" -v q="$(position_at "$after" "$stored")" -v mid="$middle" \
    'BEGIN { exit !(p <= mid + 0.01 && q >= mid - 0.01 && q - p < 5) }' ||
    fail "Adjust=$stored puts the game clock at $(position_at "$before" "$stored") s and $(position_at "$after" "$stored") s of its day around the key, not at the middle of $hour:$minute ($middle s)"
  e2e_poll 2000 shows_title "$title" || fail "after $text the title is '$(xv_window_title "$wid")', expected $title"
  pass "$text and Enter stored Adjust=$stored: the middle of game $hour:$minute at the key; the title reads $title"
  adjust=$stored
}

# Back 50 game minutes, over game midnight into day 20.
confirm '23:30' 23 30 'Horaweld(20/40)'
# Forward eight game hours into day 21 again, typed in full-width digits as a Japanese input method gives them.
confirm '０７：３０' 07 30 'Horaweld(21/40)'

# --- the warning sign follows the kernel ----------------------------------------------
# What the program asks the kernel (read only): out of step, or an error bound above a second.
expected=$("$python" -c '
import ctypes
class Timex(ctypes.Structure):
    _fields_ = [("modes", ctypes.c_uint), ("offset", ctypes.c_long), ("freq", ctypes.c_long),
                ("maxerror", ctypes.c_long), ("esterror", ctypes.c_long), ("status", ctypes.c_int),
                ("rest", ctypes.c_byte * 256)]
t = Timex()
if ctypes.CDLL(None).ntp_adjtime(ctypes.byref(t)) < 0:
    print("unknown")
else:
    print("warn" if (t.status & 0x40) or t.maxerror > 1000000 else "quiet")') || fail "could not ask the kernel"
# The sign's amber, as many pixels as a disc of the real date's height fills.
amber_pixels() {
  import -window "$wid" "$XV_SCRATCH/warning.png" 2>/dev/null || return 1
  convert "$XV_SCRATCH/warning.png" -depth 8 txt:- 2>/dev/null | grep -ci '#F5A623'
}
amber=$(amber_pixels)
case $expected in
  warn) [ "${amber:-0}" -ge 40 ] || fail "the kernel reports the clock out of step, but the strip shows ${amber:-no} amber pixels" ;;
  *) [ "${amber:-0}" -eq 0 ] || fail "the kernel reports the clock '$expected', but the strip shows $amber amber pixels" ;;
esac
pass "the kernel reports the clock '$expected'; the strip shows ${amber:-0} pixels of the warning sign"

e2e_quit "$pid" "$wid"
pass "q ended the program with status 0"
echo "e2e_calibrate: all checks passed"
