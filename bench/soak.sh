#!/usr/bin/env bash
# Soak of the clock: for SOAK_SECONDS the timetable and the weekday popup are opened and closed over and over
# beside the ticking strip, as a user does it (a right click on the strip and the menu's access keys; the
# timetable closed through its close box or the window manager's close key; the popup closing by itself), on a
# private virtual X server with the openbox window manager. Prints the resident memory after the first round
# (the warm-up) and at the end, its growth against the goal, the rounds run and the program's windows left on
# the screen at the end against the goal (the strip alone).
# Usage: bench/soak.sh <horaweld binary>
# Environment: SOAK_SECONDS (default 600, at least 30), SOAK_SAMPLE (seconds between memory lines, default 60).
# Exits 0 whether or not a goal is met; non-zero only when a measurement failed.
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$here")
# shellcheck source=../scripts/xvfb-lib.sh
source "$root/scripts/xvfb-lib.sh"

soak_s=${SOAK_SECONDS:-600}
sample_s=${SOAK_SAMPLE:-60}
[[ $soak_s =~ ^[0-9]+$ ]] && [ "$soak_s" -ge 30 ] || xv_die "SOAK_SECONDS must be a whole number of at least 30"
[[ $sample_s =~ ^[0-9]+$ ]] && [ "$sample_s" -ge 1 ] || xv_die "SOAK_SAMPLE must be a whole number of at least 1"
program=$(realpath -- "$binary" 2>/dev/null) && [ -x "$program" ] || xv_die "no program at $binary"
delivered=$root/resources/Horaweld.ini
[ -f "$delivered" ] || xv_die "no delivered settings file at $delivered"

xv_init
xv_start_server
xv_start_wm

app=$XV_SCRATCH/app
xv_isolated_copy "$program" "$app"
cp -- "$delivered" "$app/Horaweld.ini"
xv_spawn clock_pid "$app/$(basename -- "$program")"
main_wid=$(xv_find_window "$clock_pid" "$XV_TICK_TITLE" 10000) || xv_die "the program showed no Horaweld(n/40) title within 10 s"

TIMETABLE_TITLE=' - [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$'
POPUP_TITLE='^曜日効果$'

alive() { kill -0 "$clock_pid" 2>/dev/null || xv_die "the program ended during the soak (round $rounds)"; }
windows() { xdotool search --all --onlyvisible --pid "$clock_pid" --name "${1:-.*}" 2>/dev/null; }
count() { windows "${1:-.*}" | wc -l; }

# wait_count REGEX WANTED TIMEOUT_MS: until exactly WANTED visible windows match.
wait_count() {
  local deadline=$(($(xv_now_ms) + $3))
  until [ "$(count "$1")" -eq "$2" ]; do
    alive
    [ "$(xv_now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

# menu KEY: right click on the strip's background, wait for the menu, press the item's access key.
menu() {
  local before
  before=$(count)
  xdotool mousemove --window "$main_wid" 2 2 click 3 || xv_die "xdotool could not click the strip"
  local deadline=$(($(xv_now_ms) + 5000))
  until [ "$(count)" -gt "$before" ]; do
    alive
    [ "$(xv_now_ms)" -lt "$deadline" ] || xv_die "a right click on the strip opened no menu within 5 s (round $rounds)"
    sleep 0.02
  done
  xdotool key "$1" || xv_die "xdotool could not press $1"
}

# close_by_box WID: a click on the close box at the right end of the window manager's title bar.
close_by_box() {
  local info x y w top
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = [0-9]*, [0-9]*, \([0-9]*\),.*/\1/p')
  [ -n "$x" ] && [ -n "$y" ] && [ -n "$w" ] && [ -n "$top" ] || return 1
  xdotool mousemove "$((x + w - 9))" "$((y - top / 2))" click 1
}

# close_by_key WID: the window manager's close key, which asks the window to close (WM_DELETE_WINDOW).
close_by_key() { timeout 5 xdotool windowactivate --sync "$1" key alt+F4; }

timetable() { windows "$TIMETABLE_TITLE" | head -n 1; }

# One round as a user would: the timetable and the weekday popup, opened in either order, the timetable chosen
# twice on every third round (an open one is replaced), the popup left to close itself, then the timetable
# closed, by its close box and by the close key in turn.
round() {
  local list
  if ((rounds % 2 == 0)); then
    menu m
    wait_count "$TIMETABLE_TITLE" 1 10000 || xv_die "no timetable within 10 s of the access key m (round $rounds)"
    sleep 0.5
    menu w
    wait_count "$POPUP_TITLE" 1 5000 || xv_die "no weekday popup within 5 s of the access key w (round $rounds)"
  else
    menu w
    wait_count "$POPUP_TITLE" 1 5000 || xv_die "no weekday popup within 5 s of the access key w (round $rounds)"
    sleep 0.5
    menu m
    wait_count "$TIMETABLE_TITLE" 1 10000 || xv_die "no timetable within 10 s of the access key m (round $rounds)"
  fi
  if ((rounds % 3 == 0)); then
    menu m
    sleep 0.5
    wait_count "$TIMETABLE_TITLE" 1 5000 || xv_die "$(count "$TIMETABLE_TITLE") timetables after choosing it twice (round $rounds)"
  fi
  wait_count "$POPUP_TITLE" 0 10000 || xv_die "the weekday popup was still showing 10 s later (round $rounds)"
  list=$(timetable)
  [ -n "$list" ] || xv_die "the timetable went away by itself (round $rounds)"
  if ((rounds % 2 == 0)); then
    close_by_box "$list" || xv_die "could not find the timetable's close box (round $rounds)"
  else
    close_by_key "$list" || xv_die "could not press the close key on the timetable (round $rounds)"
  fi
  wait_count "$TIMETABLE_TITLE" 0 5000 || xv_die "the timetable did not close within 5 s (round $rounds)"
  rounds=$((rounds + 1))
}

rss_kib() { awk -v key="$2" '$1 == key ":" { print $2 }' "/proc/$1/status"; }
mb() { awk -v k="$1" 'BEGIN { printf "%.2f", k * 1024 / 1e6 }'; }

rounds=0
round
start_rss=$(rss_kib "$clock_pid" VmRSS)
start_anon=$(rss_kib "$clock_pid" RssAnon)
[ -n "$start_rss" ] || xv_die "cannot read the program's resident memory"
start_ms=$(xv_now_ms)
end_ms=$((start_ms + soak_s * 1000))
next_sample=$((start_ms + sample_s * 1000))
echo "Soak: ${soak_s} s of timetable and weekday-popup rounds beside the strip"
printf '  %6s %6s %10s %10s\n' "time" "rounds" "VmRSS KiB" "anon KiB"
printf '  %5ss %6d %10d %10d   (after the first round)\n' 0 "$rounds" "$start_rss" "$start_anon"
while [ "$(xv_now_ms)" -lt "$end_ms" ]; do
  round
  if [ "$(xv_now_ms)" -ge "$next_sample" ]; then
    printf '  %5ss %6d %10d %10d\n' $((($(xv_now_ms) - start_ms) / 1000)) "$rounds" \
      "$(rss_kib "$clock_pid" VmRSS)" "$(rss_kib "$clock_pid" RssAnon)"
    next_sample=$((next_sample + sample_s * 1000))
  fi
done
alive
# Let the last close and the strip's next tick go through before counting.
sleep 1.5
alive
end_rss=$(rss_kib "$clock_pid" VmRSS)
end_anon=$(rss_kib "$clock_pid" RssAnon)
elapsed_s=$((($(xv_now_ms) - start_ms) / 1000))
printf '  %5ss %6d %10d %10d   (end)\n' "$elapsed_s" "$rounds" "$end_rss" "$end_anon"
title=$(xv_window_title "$main_wid")
[[ $title =~ $XV_TICK_TITLE ]] || xv_die "the strip's title is '$title' at the end"

growth=$((end_rss - start_rss))
echo "  resident memory: $(mb "$start_rss") MB after warm-up, $(mb "$end_rss") MB at the end, growth $growth KiB ($(mb "$growth") MB)"
echo "  anonymous memory: $(mb "$start_anon") MB after warm-up, $(mb "$end_anon") MB at the end, growth $((end_anon - start_anon)) KiB"
if [ $((growth * 1024)) -lt 2000000 ]; then mem_verdict="PASS"; else mem_verdict="FAIL"; fi
echo "  goal: growth below 2 MB: $mem_verdict"
echo "  rounds: $rounds in $elapsed_s s (each: the timetable and the weekday popup opened and closed)"

left=$(count)
echo "  program windows on the screen at the end: $left"
for wid in $(windows); do echo "    $wid '$(xv_window_title "$wid")'"; done
if [ "$left" -eq 1 ] && [ "$(windows | head -n 1)" = "$main_wid" ]; then win_verdict="PASS"; else win_verdict="FAIL"; fi
echo "  goal: only the strip left: $win_verdict"
echo
echo "Summary: memory $mem_verdict (growth $growth KiB over $rounds rounds), windows $win_verdict ($left left)"
