#!/usr/bin/env bash
# End-to-end check of the real program on a private virtual X server with a
# small window manager: start-up with a settings file, the title after the
# first tick, the single-instance rule, stay-on-top through the window
# manager, quitting through the popup menu, a window placed near the left
# edge starting snapped to it, and the place surviving a quit and a restart.
# Usage: e2e_main.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
xv_start_wm
pass "openbox manages $DISPLAY"

adjust=$(e2e_setting_value Adjust "$fixture")
[ -n "$adjust" ] || fail "fixture has no Adjust in [Setting]"

# --- start-up and first tick ---------------------------------------------------
e2e_start first wid
e2e_check_title_day "$wid" "$adjust"
pass "title '$E2E_TITLE' matches the game day (Adjust $adjust)"

# --- a second start while the first runs --------------------------------------
sum_before=$(sha256sum <"$ini")
xv_spawn second "$program"
started=$(xv_now_ms)
xv_wait_exit "$second" 5000 || fail "a second instance was still running after 5 s"
elapsed=$(($(xv_now_ms) - started))
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the second instance exited with status $XV_EXIT_STATUS, expected 0"
[ "$elapsed" -le 2500 ] || fail "the second instance took ${elapsed} ms to exit"
[ "$(sha256sum <"$ini")" = "$sum_before" ] || fail "the second instance changed Horaweld.ini"
kill -0 "$first" 2>/dev/null || fail "the first instance ended when the second started"
[ "$(xv_window_title "$wid")" != "" ] || fail "the first instance's window is gone"
pass "second instance exited with status 0 after ${elapsed} ms and left the file alone"

# --- stay on top through the window manager -------------------------------------
e2e_has_above_state "$wid" && fail "the window is above others though the fixture has AlwaysOnTop=0"
origin_before=$(xv_frame_origin "$wid") || fail "cannot read where the window's frame is"
e2e_menu_command "$first" "$wid" a
for ((i = 0; i < 250; i++)); do
  e2e_has_above_state "$wid" && [ "$(e2e_setting_value AlwaysOnTop)" = 1 ] && break
  sleep 0.02
done
e2e_has_above_state "$wid" || fail "after the stay-on-top command _NET_WM_STATE is '$(xv_net_wm_state "$wid" | tr '\n' ' ')'"
[ "$(e2e_setting_value AlwaysOnTop)" = 1 ] || fail "after the stay-on-top command AlwaysOnTop is '$(e2e_setting_value AlwaysOnTop)'"
xdotool search --onlyvisible --pid "$first" 2>/dev/null | grep -qx "$wid" ||
  fail "the window was re-created or hidden by the stay-on-top command"
origin_after=$(xv_frame_origin "$wid")
[ "$origin_after" = "$origin_before" ] ||
  fail "the stay-on-top command moved the window from ($origin_before) to ($origin_after)"
pass "stay-on-top put the window in the _NET_WM_STATE_ABOVE state at ($origin_after), same window, and stored 1"

# --- quit through the popup menu -------------------------------------------------
e2e_quit "$first" "$wid"
pass "q in the popup menu ended the program with status 0"

# --- what the close left in the settings file ---------------------------------
declare -A saved
for key in Top Left Height Width; do
  value=$(e2e_setting_value "$key")
  [[ $value =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "[Setting] $key is '${value}', expected a non-negative number"
  saved[$key]=$value
done
pass "[Setting] holds Top=${saved[Top]} Left=${saved[Left]} Height=${saved[Height]} Width=${saved[Width]}"

# The window was never moved, so the position read at start-up comes back
# (within a pixel's worth of twips).
fixture_value() { tr -d '\r' <"$fixture" | sed -nE "s/^$1=//p" | head -n 1; }
for key in Top Left; do
  want=$(fixture_value "$key")
  got=${saved[$key]}
  awk -v a="$want" -v b="$got" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 30) }' ||
    fail "$key was $want at start-up and is stored as $got at close, though the window never moved"
done
(( ${saved[Height]%.*} > 0 && ${saved[Width]%.*} > 0 )) || fail "stored Height/Width are not positive"
pass "the restored position was stored back unchanged"

# Every line other than the four values must be byte for byte as it was, in
# the same place, and the file keeps CRLF throughout.
mask_position() {
  awk '
    /^\[/ { s = $0; sub(/\r$/, "", s); in_setting = (tolower(s) == "[setting]") }
    in_setting && /^(Top|Left|Height|Width|AlwaysOnTop)=/ { sub(/=[^\r]*/, "=<value>") }
    { print }' "$1"
}
if ! diff <(mask_position "$fixture") <(mask_position "$ini") >"$XV_SCRATCH/ini.diff"; then
  xv_log "--- fixture vs. file after close (values of Top, Left, Height, Width masked) ---"
  iconv -f CP932 -t UTF-8 "$XV_SCRATCH/ini.diff" >&2 2>/dev/null || cat -A "$XV_SCRATCH/ini.diff" >&2
  fail "the close changed lines of Horaweld.ini other than Top, Left, Height, Width and AlwaysOnTop"
fi
pass "every other line of Horaweld.ini is kept byte for byte"

# --- a window placed near the left edge starts snapped to it ------------------
# 900 twips is 60 pixels, inside the 1500-twip zone; Top stays out of its zone.
sed -i 's/^Left=[^\r]*\r$/Left=900\r/' "$ini"
[ "$(e2e_setting_value Left)" = 900 ] || fail "could not set Left=900 in the settings file"
# The top stays where the first run stored it (15 twips a pixel on this screen).
top_pixels=$(awk -v t="${saved[Top]}" 'BEGIN { printf "%d", t / 15 + 0.5 }')
# wait_for_origin WID "X Y": waits up to 3 s for the frame to stand there.
wait_for_origin() {
  local i
  for ((i = 0; i < 150; i++)); do
    [ "$(xv_frame_origin "$1")" = "$2" ] && return 0
    sleep 0.02
  done
  return 1
}
e2e_start snapped snapped_wid
wait_for_origin "$snapped_wid" "0 $top_pixels" ||
  fail "a window stored at Left=900 has its frame at ($(xv_frame_origin "$snapped_wid")), expected (0 $top_pixels)"
e2e_has_above_state "$snapped_wid" || fail "with AlwaysOnTop=1 stored the window did not start above others"
snapped_origin=$(xv_frame_origin "$snapped_wid")
pass "Left=900 started snapped to the left edge, frame at ($snapped_origin), and above others from the stored 1"
e2e_quit "$snapped" "$snapped_wid"
[ "$(e2e_setting_value Left)" = 0 ] || fail "the snapped window stored Left=$(e2e_setting_value Left), expected 0"
stored_top=$(e2e_setting_value Top)
pass "the snapped place was stored: Left=0 Top=$stored_top"

# --- the place survives a quit and a restart ----------------------------------
e2e_start again again_wid
wait_for_origin "$again_wid" "$snapped_origin" ||
  fail "after a restart the frame is at ($(xv_frame_origin "$again_wid")), before the quit it was at ($snapped_origin)"
# The stored 1 turns off with one use of the command.
e2e_menu_command "$again" "$again_wid" a
for ((i = 0; i < 250; i++)); do
  ! e2e_has_above_state "$again_wid" && [ "$(e2e_setting_value AlwaysOnTop)" = 0 ] && break
  sleep 0.02
done
e2e_has_above_state "$again_wid" && fail "the stay-on-top command left the window above others"
[ "$(e2e_setting_value AlwaysOnTop)" = 0 ] || fail "turning stay-on-top off stored AlwaysOnTop=$(e2e_setting_value AlwaysOnTop)"
[ "$(xv_frame_origin "$again_wid")" = "$snapped_origin" ] || fail "turning stay-on-top off moved the window"
pass "stay-on-top turned off: no _NET_WM_STATE_ABOVE, stored 0, window in place"
e2e_quit "$again" "$again_wid"
[ "$(e2e_setting_value Left)" = 0 ] && [ "$(e2e_setting_value Top)" = "$stored_top" ] ||
  fail "after a restart and quit Left=$(e2e_setting_value Left) Top=$(e2e_setting_value Top), expected 0 and $stored_top"
pass "after a restart the window came back at ($snapped_origin) and stored the same place"

echo "e2e_main: all checks passed"
