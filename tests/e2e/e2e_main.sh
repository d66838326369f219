#!/usr/bin/env bash
# End-to-end check of the real program on a private virtual X server:
# start-up with a settings file, the title after the first tick, the
# single-instance rule, and quitting through the popup menu.
# Usage: e2e_main.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary> <tests/e2e folder>}
e2e_dir=${2:?usage: $0 <horaweld binary> <tests/e2e folder>}
fixture=$e2e_dir/fixture/Horaweld.ini

# shellcheck source=../../scripts/xvfb-lib.sh
source "$e2e_dir/../../scripts/xvfb-lib.sh"

fail() {
  xv_log "FAIL: $*"
  if [ -s "${XV_SCRATCH:-/nonexistent}/spawn.log" ]; then
    xv_log "--- program output ---"
    tail -n 40 "$XV_SCRATCH/spawn.log" >&2
  fi
  exit 1
}
pass() { echo "ok: $*"; }

[ -f "$fixture" ] || fail "fixture $fixture is missing"
# The fixture must reach the program with CRLF line ends, as the program writes them.
grep -q $'\r$' "$fixture" || fail "fixture $fixture has lost its CRLF line ends"
[ -x "$binary" ] || fail "no executable program at $binary"

xv_init
xv_start_server
pass "Xvfb on $DISPLAY"

# Leaks reported at exit come from Qt and fontconfig caches, not from us.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

app=$XV_SCRATCH/app
xv_isolated_copy "$binary" "$app"
cp -- "$fixture" "$app/Horaweld.ini"
ini=$app/Horaweld.ini
program=$app/$(basename -- "$binary")

adjust=$(tr -d '\r' <"$fixture" | awk -F= '
  /^\[/ { in_setting = (tolower($0) == "[setting]") }
  in_setting && tolower($1) == "adjust" { print $2; exit }')
[ -n "$adjust" ] || fail "fixture has no Adjust in [Setting]"

seconds_since_midnight() {
  local h m s ns
  read -r h m s ns < <(date +'%H %M %S %N')
  echo "$((10#$h * 3600 + 10#$m * 60 + 10#$s)).$ns"
}

# Game day of a clock value (real seconds since midnight plus Adjust): the
# whole second is rounded first, which is why the day turns up to half a
# second before game midnight.
game_day() {
  awk -v x="$1" 'BEGIN {
    n = int(x + 0.5); n = n - 86400 * int(n / 86400); if (n < 0) n += 86400
    print int(n / 2160) + 1 }'
}

# --- start-up and first tick ---------------------------------------------------
xv_spawn first "$program"
wid=$(xv_find_window "$first" "$XV_TICK_TITLE" 30000) ||
  fail "no window titled Horaweld(n/40) within 30 s (process $(kill -0 "$first" 2>/dev/null && echo running || echo ended))"

before=$(seconds_since_midnight)
title=$(xv_window_title "$wid")
after=$(seconds_since_midnight)
# The title may be one tick old, or already show the next day half a second
# early; a second of slack on both sides covers both.
day_low=$(game_day "$(awk -v t="$before" -v a="$adjust" 'BEGIN { print t + a - 1 }')")
day_high=$(game_day "$(awk -v t="$after" -v a="$adjust" 'BEGIN { print t + a + 1 }')")
shown=$(sed -nE 's/^Horaweld\(([0-9]+)\/40\)$/\1/p' <<<"$title")
[ -n "$shown" ] || fail "title '$title' is not Horaweld(n/40)"
if [ "$shown" != "$day_low" ] && [ "$shown" != "$day_high" ]; then
  fail "title '$title' at ${before}s past midnight with Adjust $adjust; expected day $day_low or $day_high"
fi
pass "title '$title' matches the game day (Adjust $adjust)"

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

# --- quit through the popup menu -------------------------------------------------
count_windows() { xdotool search --onlyvisible --pid "$first" 2>/dev/null | wc -l; }
windows_before=$(count_windows)
# (2, 2) is the window's own background, left of the first label.
xdotool mousemove --window "$wid" 2 2 click 3 || fail "xdotool could not click the window"
menu_open=0
for ((i = 0; i < 250; i++)); do
  if [ "$(count_windows)" -gt "$windows_before" ]; then
    menu_open=1
    break
  fi
  kill -0 "$first" 2>/dev/null || break
  sleep 0.02
done
[ "$menu_open" -eq 1 ] || fail "a right click on the window background opened no popup menu within 5 s"
pass "right click opened the popup menu"

xdotool key q || fail "xdotool could not press q"
xv_wait_exit "$first" 15000 || fail "the program was still running 15 s after q in the popup menu"
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the program exited with status $XV_EXIT_STATUS after quitting, expected 0"
pass "q in the popup menu ended the program with status 0"

# --- what the close left in the settings file ---------------------------------
setting_value() {
  tr -d '\r' <"$ini" | awk -F= -v key="$1" '
    /^\[/ { in_setting = (tolower($0) == "[setting]") }
    in_setting && tolower($1) == tolower(key) { sub(/^[^=]*=/, ""); print; exit }'
}
declare -A saved
for key in Top Left Height Width; do
  value=$(setting_value "$key")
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
    in_setting && /^(Top|Left|Height|Width)=/ { sub(/=[^\r]*/, "=<value>") }
    { print }' "$1"
}
if ! diff <(mask_position "$fixture") <(mask_position "$ini") >"$XV_SCRATCH/ini.diff"; then
  xv_log "--- fixture vs. file after close (values of Top, Left, Height, Width masked) ---"
  iconv -f CP932 -t UTF-8 "$XV_SCRATCH/ini.diff" >&2 2>/dev/null || cat -A "$XV_SCRATCH/ini.diff" >&2
  fail "the close changed lines of Horaweld.ini other than Top, Left, Height and Width"
fi
pass "every other line of Horaweld.ini is kept byte for byte"

echo "e2e_main: all checks passed"
