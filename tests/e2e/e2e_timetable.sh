#!/usr/bin/env bash
# End-to-end check of the moongate timetable and the weekday popup on a private
# virtual X server: both opened through the popup menu's access keys, the
# timetable's title following the real clock, the popup closing itself after
# five seconds while the timetable goes on, one timetable after choosing the
# command twice, and a clean quit with the timetable open.
# Usage: e2e_timetable.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

e2e_start clock_pid main_wid
pass "main window up: '$(xv_window_title "$main_wid")'"

TIMETABLE_TITLE=' - [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$'

visible_windows() { e2e_windows "$clock_pid" "${1:-.*}"; }
count_windows() { e2e_count_windows "$clock_pid" "${1:-.*}"; }
menu_command() { e2e_menu_command "$clock_pid" "$main_wid" "$1"; }

# Seconds since midnight of an hh:mm:ss text, and of the real clock.
seconds_of() { local h m s; IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }
now_seconds() { seconds_of "$(date +%H:%M:%S)"; }

# check_title WID: the title's date and time are the real ones, one second of slack either side.
check_title() {
  local title before after shown_date shown_time shown late span d_before d_after
  before=$(now_seconds)
  d_before=$(date +%m/%d)
  title=$(xv_window_title "$1")
  after=$(now_seconds)
  d_after=$(date +%m/%d)
  [[ $title =~ ^ムーンゲートリスト\ -\ ([0-9]{2}/[0-9]{2})\ ([0-9]{2}:[0-9]{2}:[0-9]{2})$ ]] ||
    fail "timetable title '$title' is not ムーンゲートリスト - mm/dd hh:nn:ss"
  shown_date=${BASH_REMATCH[1]}
  shown_time=${BASH_REMATCH[2]}
  LAST_TITLE=$title
  # How far the shown second lies after the first reading, across midnight too.
  shown=$(seconds_of "$shown_time")
  late=$(((shown - before + 86400) % 86400))
  span=$(((after - before + 86400) % 86400))
  if [ "$late" -ge 86399 ]; then
    # One second behind, possibly the day before.
    return 0
  fi
  [ "$late" -le $((span + 1)) ] ||
    fail "timetable title '$title' read between $before s and $after s past midnight"
  [ "$shown_date" = "$d_before" ] || [ "$shown_date" = "$d_after" ] ||
    fail "timetable title '$title' shows the date $shown_date, the real date is $d_before"
}

# --- the timetable through the menu keys ---------------------------------------
menu_command m
list_wid=$(xv_find_window "$clock_pid" "$TIMETABLE_TITLE" 10000) || fail "no timetable window within 10 s of the access key m"
check_title "$list_wid"
first_title=$LAST_TITLE
pass "the access key m opened the timetable: '$first_title'"

xv_sleep 2.2
check_title "$list_wid"
[ "$LAST_TITLE" != "$first_title" ] || fail "the timetable's title stayed '$first_title' for 2 s"
pass "its title follows the real clock: '$LAST_TITLE'"

# --- the weekday popup beside it --------------------------------------------------
windows_before=$(count_windows)
menu_command w
popup_seen=0
for ((i = 0; i < 100; i++)); do
  if [ "$(count_windows '^曜日効果$')" -ge 1 ]; then
    popup_seen=1
    break
  fi
  sleep 0.05
done
[ "$popup_seen" -eq 1 ] || fail "the access key w showed no weekday popup within 5 s"
opened_at=$(xv_now_ms)
pass "the access key w showed the weekday popup"

xv_sleep 2.2
check_title "$list_wid"
pass "the timetable goes on while the popup shows: '$LAST_TITLE'"

while [ "$(count_windows '^曜日効果$')" -ge 1 ]; do
  [ $(($(xv_now_ms) - opened_at)) -le 8000 ] || fail "the weekday popup was still showing 8 s after it opened"
  kill -0 "$clock_pid" 2>/dev/null || fail "the program ended while the popup showed"
  sleep 0.05
done
shown_ms=$(($(xv_now_ms) - opened_at))
[ "$shown_ms" -ge 4500 ] || fail "the weekday popup closed after only $shown_ms ms"
pass "the weekday popup closed itself after about $shown_ms ms"
[ "$(count_windows)" -le "$windows_before" ] || fail "windows left behind after the popup closed"

# --- the command again: one fresh timetable ------------------------------------
menu_command m
sleep 1
timetables=$(count_windows "$TIMETABLE_TITLE")
[ "$timetables" -eq 1 ] || fail "$timetables timetable windows after choosing the command twice, expected 1"
list_wid=$(visible_windows "$TIMETABLE_TITLE" | head -n 1)
check_title "$list_wid"
pass "choosing the command again leaves one timetable: '$LAST_TITLE'"

# --- quit with the timetable open ------------------------------------------------
menu_command q
xv_wait_exit "$clock_pid" 15000 || fail "the program was still running 15 s after q in the popup menu"
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the program exited with status $XV_EXIT_STATUS with the timetable open, expected 0"
pass "q ended the program with the timetable open, status 0"

echo "e2e_timetable: all checks passed"
