#!/usr/bin/env bash
# What a clock nobody sees costs, under openbox on a private virtual X server of its own: side by side over one
# window, a strip fully covered by another window, a strip minimised, a strip with its moongate timetable open and
# both covered, and for reference a strip in sight and xclock covered and in sight.
# Usage: bench/unseen.sh <bench build folder>
#   the program is <folder>/horaweld. Environment: BENCH_SECONDS (the window, default 60, at least 30).
# The last line is a summary for bench/run.sh. Exits 0 whether or not a goal is met; non-zero only when a
# measurement failed.
set -uo pipefail

build=${1:?usage: $0 <bench build folder>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$here")
# shellcheck source=../scripts/xvfb-lib.sh
source "$root/scripts/xvfb-lib.sh"
# shellcheck source=measure-lib.sh
source "$here/measure-lib.sh"

window_s=${BENCH_SECONDS:-60}
[[ $window_s =~ ^[0-9]+$ ]] && [ "$window_s" -ge 30 ] || xv_die "BENCH_SECONDS must be a whole number of at least 30"
program=$(realpath -- "$build/horaweld" 2>/dev/null) && [ -x "$program" ] || xv_die "no program at $build/horaweld"
for tool in xclock xlogo xwininfo; do
  command -v "$tool" >/dev/null || xv_die "$tool is not installed (scripts/setup-debian.sh bench installs it)"
done
delivered=$build/Horaweld.ini
[ -f "$delivered" ] || delivered=$root/resources/Horaweld.ini
[ -f "$delivered" ] || xv_die "no delivered Horaweld.ini in $build or resources/"

xv_init
xv_start_server
xv_start_wm

# strip NAME TOP: a copy of the program beside the delivered settings, with a lock folder of its own (so that it is
# no earlier instance of another) and its strip's top edge TOP pixels down the screen; sets STRIP_PID, STRIP_WID.
strip() {
  local folder=$XV_SCRATCH/$1
  xv_isolated_copy "$program" "$folder"
  cp -- "$delivered" "$folder/Horaweld.ini"
  printf '[Setting]\r\nTop=%d\r\nLeft=0\r\n' $(($2 * 15)) >>"$folder/Horaweld.ini"
  mkdir -m 700 "$folder/runtime"
  xv_spawn STRIP_PID env XDG_RUNTIME_DIR="$folder/runtime" "$folder/horaweld"
  STRIP_WID=$(xv_find_window "$STRIP_PID" "$XV_TICK_TITLE" 10000) || xv_die "the strip '$1' showed no Horaweld(n/40) title"
}
# xclock_at GEOMETRY: sets XCLOCK_PID; xclock names no process on its window, so its windows are counted.
xclock_at() {
  local before i
  before=$(xdotool search --onlyvisible --name '^xclock$' 2>/dev/null | wc -l)
  xv_spawn XCLOCK_PID xclock -digital -update 1 -geometry "$1"
  for ((i = 0; i < 200; i++)); do
    [ "$(xdotool search --onlyvisible --name '^xclock$' 2>/dev/null | wc -l)" -gt "$before" ] && return 0
    sleep 0.05
  done
  xv_die "xclock showed no window within 10 s"
}

# The cover takes the screen's upper 840 pixels; what lies below them stays in sight. The timetable opens in the
# middle of the screen, within the cover.
strip covered 200
covered_pid=$STRIP_PID
strip minimised 300
minimised_pid=$STRIP_PID
minimised_wid=$STRIP_WID
strip timetable 400
list_pid=$STRIP_PID
xv_menu_command "$list_pid" "$STRIP_WID" m || xv_die "the timetable's strip opened no popup menu"
xv_find_window "$list_pid" ' - [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' 10000 >/dev/null ||
  xv_die "the timetable did not open within 10 s"
strip seen 900
seen_pid=$STRIP_PID
xclock_at +900+100
xclock_covered_pid=$XCLOCK_PID
xclock_at +900+900
xclock_seen_pid=$XCLOCK_PID

xdotool windowminimize "$minimised_wid" || xv_die "xdotool could not minimise a strip"
for ((i = 0; i < 100; i++)); do
  xwininfo -id "$minimised_wid" 2>/dev/null | grep -q 'Map State: IsUnMapped' && break
  sleep 0.05
done
[ "$i" -lt 100 ] || xv_die "the minimised strip is still mapped"
xv_spawn cover_pid xlogo -geometry 1280x840+0+0
for ((i = 0; i < 200; i++)); do
  xdotool search --onlyvisible --name '^xlogo$' >/dev/null 2>&1 && break
  sleep 0.05
done
[ "$i" -lt 200 ] || xv_die "the covering window did not show"

# The toolkit ages its picture cache (which holds the window icon) 30 s after a window's first picture, once: a
# start-up chore, not a cost of the hours that follow. The window begins after it.
names=(covered minimised "+ timetable, covered" "in sight" "xclock covered" "xclock in sight")
pids=("$covered_pid" "$minimised_pid" "$list_pid" "$seen_pid" "$xclock_covered_pid" "$xclock_seen_pid")
echo "Out of sight, under openbox: settling 35 s, then sampling all six over the same ${window_s} s window"
xv_sleep 35
declare -a n_start c_start n_end c_end
for i in "${!pids[@]}"; do
  kill -0 "${pids[i]}" 2>/dev/null || xv_die "${names[i]} ended before the window"
  n_start[i]=$(schedstat_ns "${pids[i]}")
  c_start[i]=$(switches "${pids[i]}")
done
w_start=$(xv_now_ms)
xv_sleep "$window_s"
for i in "${!pids[@]}"; do
  kill -0 "${pids[i]}" 2>/dev/null || xv_die "${names[i]} ended during the window"
  n_end[i]=$(schedstat_ns "${pids[i]}")
  c_end[i]=$(switches "${pids[i]}")
done
w_ms=$(($(xv_now_ms) - w_start))

declare -a rate
for i in "${!pids[@]}"; do
  rate[i]=$(awk -v c=$((c_end[i] - c_start[i])) -v w="$w_ms" 'BEGIN { printf "%.3f", c / w * 1000 }')
  awk -v c=$((c_end[i] - c_start[i])) -v d=$((n_end[i] - n_start[i])) -v w="$w_ms" -v r="${rate[i]}" -v what="${names[i]}" \
    'BEGIN { printf "  %-22s %6.3f wake-ups per second (%d in %.1f s), %.4f %% of a core\n", what, r, c, w / 1000, d / 1e6 / w * 100 }'
done
verdict() { goal -v w="$1" 'BEGIN { exit !(w <= 0.05) }'; }
covered_verdict=$(verdict "${rate[0]}")
minimised_verdict=$(verdict "${rate[1]}")
list_verdict=$(verdict "${rate[2]}")
echo "  goal: a covered strip at most 0.05 wake-ups a second: $covered_verdict (${rate[0]}/s)"
echo "  goal: a minimised strip at most 0.05 wake-ups a second: $minimised_verdict (${rate[1]}/s)"
echo "  goal: a strip and its timetable, both covered, at most 0.05 wake-ups a second: $list_verdict (${rate[2]}/s)"
echo "out of sight: covered $covered_verdict (${rate[0]}/s), minimised $minimised_verdict (${rate[1]}/s), with the timetable $list_verdict (${rate[2]}/s); in sight ${rate[3]}/s, xclock ${rate[4]}/s covered and ${rate[5]}/s in sight"
