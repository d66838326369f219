#!/usr/bin/env bash
# End-to-end check of the Windows program under Wine, on a private virtual X server with openbox, in a Wine prefix
# of the run's own (tests/wine/wine-lib.sh): started from a folder holding the code page 932 fixture with its 21
# destinations, the strip's title shows the present game day and its picture the running time; the popup menu's
# stay-on-top command reaches the X window Wine made; the timetable opens with its dated title; a second start
# ends at once and brings the strip back from behind a window that has the focus; q quits with status 0 and the
# file keeps every byte but the place; a read-only file is never written; the tray icon docks in an XEmbed tray
# (trayer) and its left click hides and shows the strip.
# Usage: e2e_windows.sh <horaweld.exe> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
# shellcheck source=../wine/wine-lib.sh
source "$e2e_dir/../wine/wine-lib.sh"
wn_init
pass "Wine prefix of the run's own made in $WN_PREFIX_SECONDS s"
# The program starts from a folder of its own, neither the clone nor its own folder: whatever it (or Wine) leaves in
# its working folder stays in the scratch folder, and a settings file looked for there instead of beside the
# program is not found.
fixture=$(realpath -- "$fixture")
mkdir -p "$XV_SCRATCH/cwd" && cd "$XV_SCRATCH/cwd" || fail "cannot enter a working folder of the run's own"
xv_start_wm
pass "openbox manages $DISPLAY"

adjust=$(e2e_setting_value Adjust "$fixture")
[ -n "$adjust" ] || fail "fixture has no Adjust in [Setting]"
[ "$(tr -d '\r' <"$fixture" | grep -cE '^[0-9]{2}=')" -eq 21 ] || fail "the fixture does not hold 21 destinations"

# wine_start PID_VAR WID_VAR: e2e_start for the Windows program. Wine itself needs a moment before the program
# runs, more in a prefix's first minutes.
wine_start() {
  local -n wine_pid=$1 wine_wid=$2
  wn_spawn wine_pid "$program"
  # shellcheck disable=SC2034  # wine_wid names the caller's variable
  wine_wid=$(xv_find_window "$wine_pid" "$XV_TICK_TITLE" 60000) ||
    fail "no window titled Horaweld(n/40) within 60 s (process $(xv_running "$wine_pid" && echo running || echo ended);" \
      "its windows: $(e2e_windows "$wine_pid" | xargs -r -n 1 xdotool getwindowname | paste -sd '|'))"
  e2e_wait_settled "$wine_wid"
}

# The window's title as the window manager reads it (UTF-8), whatever the locale of this shell.
net_wm_name() {
  LC_ALL=C.UTF-8 xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -nE 's/^_NET_WM_NAME = "(.*)"$/\1/p'
}

# --- start-up and the first tick -----------------------------------------------------
started=$(xv_now_ms)
wine_start clock wid
pass "strip titled '$(xv_window_title "$wid")' $(($(xv_now_ms) - started)) ms after the start under Wine"
e2e_check_title_day "$wid" "$adjust"
pass "title '$E2E_TITLE' matches the game day (Adjust $adjust)"

# --- the strip's picture: not blank, and the time moves on it ---------------------------
shot() { import -window "$wid" "$XV_SCRATCH/$1.png" 2>/dev/null || fail "cannot take a screenshot of the strip"; }
shot first
xv_sleep 1.2
shot second
colours=$(convert "$XV_SCRATCH/first.png" -format '%k' info: 2>/dev/null)
[ "${colours:-0}" -ge 3 ] || fail "the strip's picture holds ${colours:-no} colours: blank"
compare -metric AE "$XV_SCRATCH/first.png" "$XV_SCRATCH/second.png" null: 2>"$XV_SCRATCH/compare.txt"
changed=$(cut -d' ' -f1 <"$XV_SCRATCH/compare.txt")
[[ $changed =~ ^[0-9]+$ ]] || fail "cannot compare the two screenshots: $(cat "$XV_SCRATCH/compare.txt")"
[ "$changed" -gt 0 ] || fail "the strip's picture did not change in 1.2 s: the time does not run"
pass "the strip's picture has $colours colours and $changed pixels changed in 1.2 s"

# --- a second start while the first runs -------------------------------------------------
sum_before=$(sha256sum <"$ini")
wn_spawn second "$program"
started=$(xv_now_ms)
xv_wait_exit "$second" 15000 || fail "a second instance was still running after 15 s"
elapsed=$(($(xv_now_ms) - started))
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the second instance exited with status $XV_EXIT_STATUS, expected 0"
[ -z "$(e2e_windows "$second")" ] || fail "the second instance showed a window"
[ "$(sha256sum <"$ini")" = "$sum_before" ] || fail "the second instance changed Horaweld.ini"
xv_running "$clock" || fail "the first instance ended when the second started"
pass "second instance exited with status 0 after ${elapsed} ms (Wine's start included), file untouched"

# --- a second start brings the strip back from behind a window that has the focus ------------
# (Not from a minimise that the window manager makes: Wine passes that on to a window only when it has a minimise
# button, which the strip has not, so Windows' side would never hear of it.)
stacking_index() {
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/^[^#]*# //' | tr -d ' ' | tr ',' '\n' |
    grep -nix "$(printf '0x%x' "$1")" | cut -d: -f1
}
xv_spawn cover xmessage -title horaweld-cover -geometry "1280x400+0+0" "a window over the strip"
cover_id() { xdotool search --onlyvisible --name '^horaweld-cover$' 2>/dev/null | tail -n 1; }
cover_on_top() {
  local id
  id=$(cover_id)
  [ -n "$id" ] && xdotool windowactivate --sync "$id" >/dev/null 2>&1 &&
    [ "$(stacking_index "$id")" -gt "$(stacking_index "$wid")" ] 2>/dev/null
}
e2e_poll 10000 cover_on_top || fail "the covering window did not come above the strip with the focus"
cover=$(cover_id)
sum_before=$(sha256sum <"$ini")
wn_spawn second "$program"
xv_wait_exit "$second" 15000 || fail "a second instance was still running after 15 s"
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the second instance exited with status $XV_EXIT_STATUS, expected 0"
[ "$(sha256sum <"$ini")" = "$sum_before" ] || fail "the second instance changed Horaweld.ini"
strip_on_top() { [ "$(stacking_index "$wid")" -gt "$(stacking_index "$cover")" ] 2>/dev/null; }
e2e_poll 10000 strip_on_top ||
  fail "after the second start the strip is not above the window that covered it ($(xprop -root _NET_CLIENT_LIST_STACKING))"
# The focus is not checked here: under Wine and openbox it stays with the other program's window, though the
# strip comes above it; on Windows the later copy lets the first take the foreground (AllowSetForegroundWindow).
kill "$cover" 2>/dev/null
xv_wait_exit "$cover" 5000 || fail "the covering window did not end"
pass "a second start brought the strip above the window that had the focus and left the file alone"

# --- stay on top, through the popup menu and Wine's X window -------------------------------
e2e_has_above_state "$wid" && fail "the window is above others though the fixture has AlwaysOnTop=0"
e2e_menu_command "$clock" "$wid" a
above_stored() { e2e_has_above_state "$wid" && [ "$(e2e_setting_value AlwaysOnTop)" = 1 ]; }
e2e_poll 5000 above_stored ||
  fail "after 常に手前に表示 _NET_WM_STATE is '$(xv_net_wm_state "$wid" | tr '\n' ' ')', AlwaysOnTop=$(e2e_setting_value AlwaysOnTop)"
pass "常に手前に表示 set _NET_WM_STATE_ABOVE on Wine's X window and stored AlwaysOnTop=1"
e2e_menu_command "$clock" "$wid" a
above_off() { ! e2e_has_above_state "$wid" && [ "$(e2e_setting_value AlwaysOnTop)" = 0 ]; }
e2e_poll 5000 above_off || fail "turning stay-on-top off left _NET_WM_STATE '$(xv_net_wm_state "$wid" | tr '\n' ' ')'"
pass "常に手前に表示 again took the state off and stored AlwaysOnTop=0"

# --- quit, and what it left in the file ---------------------------------------------------
e2e_quit "$clock" "$wid"
pass "q in the popup menu ended the program with status 0"
for key in Top Left Height Width; do
  value=$(e2e_setting_value "$key")
  [[ $value =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "[Setting] $key is '$value', expected a non-negative number"
done
mask_position() {
  awk '
    /^\[/ { s = $0; sub(/\r$/, "", s); in_setting = (tolower(s) == "[setting]") }
    in_setting && /^(Top|Left|Height|Width)=/ { sub(/=[^\r]*/, "=<value>") }
    { print }' "$1"
}
if ! diff <(mask_position "$fixture") <(mask_position "$ini") >"$XV_SCRATCH/ini.diff"; then
  iconv -f CP932 -t UTF-8 "$XV_SCRATCH/ini.diff" >&2 2>/dev/null || cat -A "$XV_SCRATCH/ini.diff" >&2
  fail "the quit changed bytes of Horaweld.ini other than the values of Top, Left, Height, Width"
fi
iconv -f CP932 -t UTF-8 "$ini" >/dev/null || fail "Horaweld.ini is no longer code page 932"
pass "[Setting] holds Top, Left, Height, Width; every other byte is as before, in code page 932"

# --- the timetable ---------------------------------------------------------------------
wine_start clock wid
e2e_menu_command "$clock" "$wid" m
list=$(xv_find_window "$clock" ' - [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' 15000) ||
  fail "no timetable window within 15 s of the access key m"
title=$(net_wm_name "$list")
[[ $title =~ ^ムーンゲートリスト\ -\ ([0-9]{2}/[0-9]{2})\ ([0-9]{2}:[0-9]{2}:[0-9]{2})$ ]] ||
  fail "timetable title '$title' is not ムーンゲートリスト - mm/dd hh:nn:ss"
# The title's date is today's (or yesterday's, read across midnight).
[ "${BASH_REMATCH[1]}" = "$(date +%m/%d)" ] || [ "${BASH_REMATCH[1]}" = "$(date -d '-10 sec' +%m/%d)" ] ||
  fail "timetable title '$title' shows another date than $(date +%m/%d)"
pass "m opened the timetable titled '$title'"
e2e_quit "$clock" "$wid"
pass "q quit the program with the timetable open, status 0"

# --- a read-only file is never written -----------------------------------------------------
# Wine shows a file without write permission as a read-only file (FILE_ATTRIBUTE_READONLY). Run as root, Wine still
# opens it for writing when asked, where Windows would refuse: so the program must go by what the file says of
# itself, not by whether a write happens to fail, and must not make or leave anything in the folder.
listing() { ls -lA --time-style=+%s.%N "$1" && stat -c %y "$1"; }
chmod 444 "$ini"
sum_before=$(sha256sum <"$ini")
listing_before=$(listing "$app")
wine_start ro ro_wid
e2e_menu_command "$ro" "$ro_wid" a
e2e_poll 5000 e2e_has_above_state "$ro_wid" || fail "read-only file: stay-on-top did not take effect"
e2e_quit "$ro" "$ro_wid"
[ "$(sha256sum <"$ini")" = "$sum_before" ] || fail "the read-only Horaweld.ini was written"
[ "$(listing "$app")" = "$listing_before" ] || fail "with a read-only Horaweld.ini the folder's entries changed"
pass "read-only Horaweld.ini: stay-on-top and quit with status 0 left the file and the folder as they were"

# --- the tray icon ---------------------------------------------------------------------------
# Wine docks the notification area's icons into an XEmbed tray (trayer) at the bottom of the screen: the icon shows
# there, and a left click on it hides the strip and shows it again.
if command -v trayer >/dev/null; then
  chmod 644 "$ini"
  printf '[View]\r\nTray=1\r\n' >>"$ini"
  xv_start_tray tray_pid || fail "no XEmbed tray for the strip's icon"
  wine_start traying tray_wid
  # A viewable window inside trayer's, not trayer's own: the icon Wine docked there.
  tray_window=$(xdotool search --all --onlyvisible --pid "$tray_pid" --name '.*' 2>/dev/null | head -n 1)
  [ -n "$tray_window" ] || fail "trayer shows no window"
  eval "$(xdotool getwindowgeometry --shell "$tray_window")"
  tray_x=$X tray_y=$Y tray_right=$((X + WIDTH)) tray_bottom=$((Y + HEIGHT))
  docked_icon() {
    local w
    for w in $(xdotool search --all --onlyvisible --name '.*' 2>/dev/null); do
      [ "$w" = "$tray_window" ] && continue
      [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$tray_pid" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
      if [ "$WIDTH" -le 40 ] && [ "$X" -ge "$tray_x" ] && [ "$Y" -ge "$tray_y" ] && [ $((X + WIDTH)) -le "$tray_right" ] &&
        [ $((Y + HEIGHT)) -le "$tray_bottom" ]; then
        echo "$X $Y $WIDTH $HEIGHT"
        return 0
      fi
    done
    return 1
  }
  e2e_poll 20000 docked_icon >/dev/null || fail "the tray icon did not dock in trayer within 20 s"
  read -r X Y WIDTH HEIGHT < <(docked_icon)
  pass "the tray icon docked in the XEmbed tray at $X,$Y"
  strip_shown() { [ -n "$(e2e_windows "$traying" "$XV_TICK_TITLE")" ]; }
  strip_hidden() { ! strip_shown; }
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  e2e_poll 10000 strip_hidden || fail "a left click on the tray icon did not hide the strip within 10 s"
  # Beyond the double-click time, which would make the two clicks one double click (that shows the strip too).
  sleep 1
  xdotool click 1
  e2e_poll 10000 strip_shown || fail "a second left click on the tray icon did not show the strip within 10 s"
  pass "a left click on the tray icon hides the strip and shows it again"
  tray_wid=$(xv_find_window "$traying" "$XV_TICK_TITLE" 5000) || fail "the strip is gone"
  e2e_wait_settled "$tray_wid"
  e2e_quit "$traying" "$tray_wid"
  pass "q quit the program with its tray icon, status 0"
fi

echo "e2e_windows: all checks passed"
