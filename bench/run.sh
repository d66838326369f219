#!/usr/bin/env bash
# CPU, memory and start-up benchmark of the clock, each beside its reference,
# all on one private virtual X server; the CPU of a second clock with its
# moongate timetable open, of a third watching three destinations and of a fourth
# with its tray icon (in trayer) and countdown on, and the CPU cost of the weekday
# popup's five seconds.
# The wake-ups of the clock on Wayland (a headless weston), beside a bare window that shows the seconds there.
# Then bench/unseen.sh: the wake-ups of strips nobody sees, under a window manager, and bench/covered.sh: of a
# covered strip under each compositing window manager; and bench/wine.sh, the Windows
# program under Wine beside this one, when a Windows build is given or build/windows/horaweld.exe is there.
# Usage: bench/run.sh <bench build folder> [horaweld.exe]
#   the program is <folder>/horaweld, the bare timer <folder>/bench/bare_timer.
# Environment: BENCH_SECONDS (CPU window, default 60, at least 30),
#   BENCH_SETTLE (seconds before the window opens, default 5),
#   BENCH_STARTUP_RUNS (default 5).
# Exits 0 whether or not a goal is met; non-zero only when a measurement failed.
set -uo pipefail

build=${1:?usage: $0 <bench build folder> [horaweld.exe]}
windows_exe=${2:-}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$here")
# shellcheck source=../scripts/xvfb-lib.sh
source "$root/scripts/xvfb-lib.sh"
# shellcheck source=measure-lib.sh
source "$here/measure-lib.sh"

window_s=${BENCH_SECONDS:-60}
settle_s=${BENCH_SETTLE:-5}
startup_runs=${BENCH_STARTUP_RUNS:-5}
[[ $window_s =~ ^[0-9]+$ ]] && [ "$window_s" -ge 30 ] || xv_die "BENCH_SECONDS must be a whole number of at least 30"
[[ $settle_s =~ ^[0-9]+$ ]] || xv_die "BENCH_SETTLE must be a whole number"
[[ $startup_runs =~ ^[0-9]+$ ]] && [ "$startup_runs" -ge 1 ] || xv_die "BENCH_STARTUP_RUNS must be at least 1"

program=$(realpath -- "$build/horaweld" 2>/dev/null) && [ -x "$program" ] || xv_die "no program at $build/horaweld"
bare=$(realpath -- "$build/bench/bare_timer" 2>/dev/null) && [ -x "$bare" ] || xv_die "no bare timer at $build/bench/bare_timer"
command -v xclock >/dev/null || xv_die "xclock is not installed (scripts/setup-debian.sh bench installs x11-apps)"

# The delivered settings file, as the build puts it beside the program.
delivered=$build/Horaweld.ini
[ -f "$delivered" ] || delivered=$root/resources/Horaweld.ini
[ -f "$delivered" ] || xv_die "no delivered Horaweld.ini in $build or resources/"

xv_init
xv_start_server

run_count=0
# Sets FRESH to a new copy of the program beside the delivered settings.
fresh_program() {
  run_count=$((run_count + 1))
  local folder=$XV_SCRATCH/app$run_count
  xv_isolated_copy "$program" "$folder"
  cp -- "$delivered" "$folder/Horaweld.ini"
  FRESH=$folder/horaweld
}

stop() {
  kill -TERM "$1" 2>/dev/null
  xv_wait_exit "$1" 5000 || { kill -KILL "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
}


median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# --- start-up time ---------------------------------------------------------------
# From just before the process is started until its window is on screen with
# the title the first tick sets; the title is polled, so the figure includes
# up to one poll (a few ms) of lag.
# Sets STARTUP_MS.
startup_ms() {
  local binary=$1 regex=$2 pid t0
  t0=$(xv_now_ms)
  xv_spawn pid "$binary"
  xv_find_window "$pid" "$regex" 10000 >/dev/null || { stop "$pid"; return 1; }
  STARTUP_MS=$(($(xv_now_ms) - t0))
  stop "$pid"
}

echo "Start-up: process start to first-tick title on screen, $startup_runs runs each"
program_runs=()
bare_runs=()
for ((r = 0; r < startup_runs; r++)); do
  fresh_program
  startup_ms "$FRESH" "$XV_TICK_TITLE" || xv_die "the program showed no Horaweld(n/40) title within 10 s"
  program_runs+=("$STARTUP_MS")
  startup_ms "$bare" '^bare_timer$' || xv_die "the bare timer showed no window within 10 s"
  bare_runs+=("$STARTUP_MS")
done
p_med=$(printf '%s\n' "${program_runs[@]}" | median)
p_max=$(printf '%s\n' "${program_runs[@]}" | sort -n | tail -n 1)
b_med=$(printf '%s\n' "${bare_runs[@]}" | median)
b_max=$(printf '%s\n' "${bare_runs[@]}" | sort -n | tail -n 1)
over=0
for ms in "${program_runs[@]}"; do [ "$ms" -gt 300 ] && over=$((over + 1)); done
printf '  %-22s runs (ms): %s\n' "horaweld" "${program_runs[*]}"
printf '  %-22s runs (ms): %s\n' "bare timer (window)" "${bare_runs[*]}"
printf '  %-22s median %s ms, max %s ms\n' "horaweld" "$p_med" "$p_max"
printf '  %-22s median %s ms, max %s ms\n' "bare timer (window)" "$b_med" "$b_max"
if [ "$over" -eq 0 ]; then
  startup_verdict="PASS (every run within 300 ms)"
else
  startup_verdict="FAIL ($over of $startup_runs runs over 300 ms)"
fi
echo "  goal: horaweld at most 300 ms: $startup_verdict"
echo

# --- steady-state CPU and memory --------------------------------------------------
fresh_program
xv_spawn clock_pid "$FRESH"
# A second clock, with its own lock folder so that it is not an earlier
# instance of the first, placed lower so that its background can be clicked.
fresh_program
printf '[Setting]\r\nTop=6000\r\nLeft=0\r\n' >>"$(dirname -- "$FRESH")/Horaweld.ini"
mkdir -m 700 "$XV_SCRATCH/runtime2"
xv_spawn list_pid env XDG_RUNTIME_DIR="$XV_SCRATCH/runtime2" "$FRESH"
# A third clock watching three destinations, beside the first, which watches none.
fresh_program
# The 1st, 8th and 15th names of the delivered list, bytes as they stand (code page 932).
gate_name() { tr -d '\r' <"$delivered" | awk -v n="$1" '/^\[/ { in_gates = (tolower($0) == "[moongate]"); next }
  in_gates && index($0, "=") { if (++seen == n) { sub(/^[^=]*=/, ""); print; exit } }'; }
# Placed lower still, so that the first clock's background stays free to click. Its offset starts its game clock at
# game 06:30 (585 real seconds into a game day of 2160), just after a gate has closed: the next opening is 1035 s
# away, so no notice of a watched gate falls into the measured window, and the wake-ups compared are the schedule's.
read -r hh mm ss < <(date +'%H %M %S')
watch_adjust=$(( (585 - (10#$hh * 3600 + 10#$mm * 60 + 10#$ss) % 2160 + 2160) % 2160 ))
printf '[Setting]\r\nTop=9000\r\nLeft=0\r\nAdjust=%s\r\n[Alert]\r\nLead=3\r\nWatch1="%s"\r\nWatch2="%s"\r\nWatch3="%s"\r\n' \
  "$watch_adjust" "$(gate_name 1)" "$(gate_name 8)" "$(gate_name 15)" >>"$(dirname -- "$FRESH")/Horaweld.ini"
mkdir -m 700 "$XV_SCRATCH/runtime3"
xv_spawn watch_pid env XDG_RUNTIME_DIR="$XV_SCRATCH/runtime3" "$FRESH"
# A fourth clock with its tray icon and countdown on, its icon in an XEmbed tray (trayer) at the bottom of the screen,
# below the others.
xv_start_tray trayer_pid || xv_die "no XEmbed tray for the fourth clock's icon"
fresh_program
printf '[Setting]\r\nTop=13500\r\nLeft=0\r\n[View]\r\nTray=1\r\nCountdown=1\r\n' >>"$(dirname -- "$FRESH")/Horaweld.ini"
mkdir -m 700 "$XV_SCRATCH/runtime4"
xv_spawn tray_pid env XDG_RUNTIME_DIR="$XV_SCRATCH/runtime4" "$FRESH"
xv_spawn bare_pid "$bare"
xv_spawn xclock_pid xclock -digital -update 1
xv_find_window "$clock_pid" "$XV_TICK_TITLE" 10000 >/dev/null || xv_die "the program showed no Horaweld(n/40) title within 10 s"
list_main=$(xv_find_window "$list_pid" "$XV_TICK_TITLE" 10000) || xv_die "the second program showed no Horaweld(n/40) title within 10 s"
xv_find_window "$bare_pid" '^bare_timer$' 10000 >/dev/null || xv_die "the bare timer showed no window within 10 s"
xv_find_window "$watch_pid" "$XV_TICK_TITLE" 10000 >/dev/null || xv_die "the watching program showed no Horaweld(n/40) title within 10 s"
xv_find_window "$tray_pid" "$XV_TICK_TITLE" 10000 >/dev/null || xv_die "the strip with its tray icon showed no Horaweld(n/40) title within 10 s"
# Its icon docked: a second viewable window of its own.
for ((i = 0; i < 200; i++)); do
  [ "$(xdotool search --all --onlyvisible --pid "$tray_pid" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.05
done
[ "$i" -lt 200 ] || xv_die "the strip's tray icon did not dock within 10 s"
for ((i = 0; i < 200; i++)); do
  xdotool search --onlyvisible --name '^xclock$' >/dev/null 2>&1 && break
  kill -0 "$xclock_pid" 2>/dev/null || xv_die "xclock ended at start-up"
  sleep 0.05
done
[ "$i" -lt 200 ] || xv_die "xclock showed no window within 10 s"

TIMETABLE_TITLE=' - [0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$'
xv_menu_command "$list_pid" "$list_main" m || xv_die "the second program's popup menu did not open"
xv_find_window "$list_pid" "$TIMETABLE_TITLE" 10000 >/dev/null || xv_die "the timetable did not open within 10 s"

names=(horaweld "+ timetable" "bare timer" xclock "3 watched" "+ tray")
pids=("$clock_pid" "$list_pid" "$bare_pid" "$xclock_pid" "$watch_pid" "$tray_pid")
echo "CPU: settling ${settle_s} s, then sampling all six over the same ${window_s} s window"
echo "  (horaweld: the strip alone; + timetable: a second strip with its timetable open; 3 watched: a third strip"
echo "  with moongate alerts for three destinations; + tray: a fourth with its tray icon and countdown on)"
xv_sleep "$settle_s"
declare -a t_start n_start c_start p_start t_end n_end c_end p_end
for i in 0 1 2 3 4 5; do
  t_start[i]=$(stat_ticks "${pids[i]}") || xv_die "${names[i]} ended before the window"
  n_start[i]=$(schedstat_ns "${pids[i]}")
  c_start[i]=$(switches "${pids[i]}")
  p_start[i]=$(preemptions "${pids[i]}")
done
w_start=$(xv_now_ms)
xv_sleep "$window_s"
for i in 0 1 2 3 4 5; do
  t_end[i]=$(stat_ticks "${pids[i]}") || xv_die "${names[i]} ended during the window"
  n_end[i]=$(schedstat_ns "${pids[i]}")
  c_end[i]=$(switches "${pids[i]}")
  p_end[i]=$(preemptions "${pids[i]}")
done
w_ms=$(($(xv_now_ms) - w_start))
clock_rss=$(rss_kib "$clock_pid")
bare_rss=$(rss_kib "$bare_pid")
list_rss=$(rss_kib "$list_pid")
hz=$(getconf CLK_TCK)

declare -a pct pct_ticks
for i in 0 1 2 3 4 5; do
  pct[i]=$(awk -v d=$((n_end[i] - n_start[i])) -v w="$w_ms" 'BEGIN { printf "%.4f", d / 1e6 / w * 100 }')
  pct_ticks[i]=$(awk -v d=$((t_end[i] - t_start[i])) -v hz="$hz" -v w="$w_ms" 'BEGIN { printf "%.4f", d / hz * 1000 / w * 100 }')
  printf '  %-11s %8s %% of a core  (%s ms run time; utime+stime %d ticks of 1/%s s = %s %%)\n' \
    "${names[i]}" "${pct[i]}" $(((n_end[i] - n_start[i]) / 1000000)) $((t_end[i] - t_start[i])) "$hz" "${pct_ticks[i]}"
  awk -v c=$((c_end[i] - c_start[i])) -v w="$w_ms" 'BEGIN { printf "              %.1f wake-ups per second\n", c / w * 1000 }'
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
r_bare=$(ratio "${pct[0]}" "${pct[2]}")
r_xclock=$(ratio "${pct[0]}" "${pct[3]}")
echo "  horaweld / bare timer: $r_bare"
echo "  horaweld / xclock:     $r_xclock"
cpu_verdict=$(goal -v a="${pct[0]}" -v b="${pct[2]}" 'BEGIN { exit !(a <= 1.5 * b) }')
echo "  goal: horaweld at most 1.5 x bare timer: $cpu_verdict (measured ${r_bare} x)"

list_extra=$(awk -v a="${pct[1]}" -v b="${pct[0]}" 'BEGIN { printf "%.4f", a - b }')
r_list=$(ratio "${pct[1]}" "${pct[0]}")
echo "  timetable adds:        $list_extra % of a core (bare timer: ${pct[2]} %)"
echo "  + timetable / horaweld: $r_list"
list_verdict=$(goal -v a="${pct[1]}" -v s="${pct[0]}" -v b="${pct[2]}" 'BEGIN { exit !(a - s <= b && a <= 2 * s) }')
echo "  goal: the timetable adds at most one bare timer and stays within 2 x the strip: $list_verdict"

# Waking only when a text can change: wake-ups of all threads, and CPU beside xclock, which wakes once a second.
per_second() { awk -v c="$1" -v w="$w_ms" 'BEGIN { printf "%.2f", c / w * 1000 }'; }
wakes() { per_second $((c_end[$1] - c_start[$1])); }
strip_wakes=$(wakes 0)
list_wakes=$(wakes 1)
echo "  wake-ups per second: horaweld $strip_wakes, + timetable $list_wakes, bare timer $(wakes 2), xclock $(wakes 3)"
preempted() { per_second $((p_end[$1] - p_start[$1])); }
echo "    of which preempted: horaweld $(preempted 0), + timetable $(preempted 1), bare timer $(preempted 2), xclock $(preempted 3)"
wake_verdict=$(goal -v w="$strip_wakes" -v a="${pct[0]}" -v x="${pct[3]}" 'BEGIN { exit !(w <= 2 && a <= 2 * x) }')
echo "  goal: horaweld at most 2 wake-ups a second and 2 x xclock's CPU: $wake_verdict ($strip_wakes a second, ${r_xclock} x)"
list_wake_verdict=$(goal -v w="$list_wakes" 'BEGIN { exit !(w <= 3) }')
echo "  goal: + timetable at most 3 wake-ups a second: $list_wake_verdict ($list_wakes a second)"
echo

# Alerts for three destinations beside none: the same wake-ups and CPU, within noise (a watched opening adds at
# most two wake-ups, once in half an hour or more; the window rarely holds one).
watch_wakes=$(wakes 4)
echo "  alerts: strip watching three destinations ${pct[4]} % of a core, $watch_wakes wake-ups a second; watching none ${pct[0]} %, $strip_wakes a second"
watch_verdict=$(goal -v w="$watch_wakes" -v s="$strip_wakes" -v a="${pct[4]}" -v b="${pct[0]}" -v n="${pct[2]}" \
  'BEGIN { exit !(w <= s + 0.1 && a <= 1.25 * b + n / 4) }')
echo "  goal: three watched destinations wake and cost as the strip watching none, within noise: $watch_verdict"
echo

# The tray icon and the countdown beside the strip alone: the countdown rides on the strip's ticks and the icon's
# tooltip is made only when the tray asks for it, so neither wakes the program.
tray_wakes=$(wakes 5)
r_tray=$(ratio "${pct[5]}" "${pct[0]}")
echo "  tray icon and countdown: ${pct[5]} % of a core, $tray_wakes wake-ups a second; the strip alone ${pct[0]} %, $strip_wakes a second (${r_tray} x)"
tray_verdict=$(goal -v w="$tray_wakes" -v s="$strip_wakes" -v a="${pct[5]}" -v b="${pct[0]}" \
  'BEGIN { exit !(w <= s + 0.1 && a <= 1.2 * b) }')
echo "  goal: with tray icon and countdown at most 0.1 more wake-ups a second and 1.2 x the strip's CPU: $tray_verdict"
echo

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k * 1024 / 1e6 }'; }
echo "Memory (VmRSS at the end of the window)"
echo "  horaweld    $(mb "$clock_rss") MB ($clock_rss KiB)"
echo "  + timetable $(mb "$list_rss") MB ($list_rss KiB)"
echo "  bare timer  $(mb "$bare_rss") MB ($bare_rss KiB)"
mem_verdict=$(goal -v k="$clock_rss" 'BEGIN { exit !(k * 1024 <= 40e6) }')
echo "  goal: horaweld at most 40 MB: $mem_verdict"
echo

# --- the weekday popup's five seconds -----------------------------------------------
# On the strip alone: its run time from the popup's appearance until it has
# gone, less what the strip alone spent in as long (its rate from the window
# above). The first four seconds are counted apart: they should cost no more
# than the strip's own ticks.
echo "Weekday popup: CPU of its five seconds on the strip alone"
clock_main=$(xv_find_window "$clock_pid" "$XV_TICK_TITLE" 1000) || xv_die "the clock's window is gone"
# Another program's window (a timetable, say) may have been placed over the strip's corner.
xdotool windowraise "$clock_main" && sleep 0.2
xv_menu_command "$clock_pid" "$clock_main" w || xv_die "the clock's popup menu did not open"
popup_wid=""
for ((i = 0; i < 500; i++)); do
  popup_wid=$(xdotool search --all --onlyvisible --pid "$clock_pid" --name '^曜日効果$' 2>/dev/null | head -n 1)
  [ -n "$popup_wid" ] && break
  sleep 0.01
done
[ -n "$popup_wid" ] || xv_die "the weekday popup did not show within 5 s"
p_start_ns=$(schedstat_ns "$clock_pid")
p_start_ms=$(xv_now_ms)
sleep 3.5
p_mid_ns=$(schedstat_ns "$clock_pid")
p_mid_ms=$(xv_now_ms)
while xdotool search --all --onlyvisible --pid "$clock_pid" --name '^曜日効果$' >/dev/null 2>&1; do
  [ $(($(xv_now_ms) - p_start_ms)) -le 10000 ] || xv_die "the weekday popup was still showing after 10 s"
  sleep 0.01
done
p_end_ns=$(schedstat_ns "$clock_pid")
p_end_ms=$(xv_now_ms)
popup_report() {
  awk -v d="$1" -v ms="$2" -v rate="${pct[0]}" -v what="$3" 'BEGIN {
    run = d / 1e6; own = rate / 100 * ms
    printf "  %-26s %6.1f ms run time in %d ms, %6.1f ms above the strip alone\n", what, run, ms, run - own }'
}
popup_report $((p_mid_ns - p_start_ns)) $((p_mid_ms - p_start_ms)) "first 3.5 s (no passes)"
popup_report $((p_end_ns - p_mid_ns)) $((p_end_ms - p_mid_ms)) "rest, with the fade"
popup_report $((p_end_ns - p_start_ns)) $((p_end_ms - p_start_ms)) "all five seconds"
popup_ms=$(awk -v d=$((p_end_ns - p_start_ns)) -v ms=$((p_end_ms - p_start_ms)) -v rate="${pct[0]}" \
  'BEGIN { printf "%.1f", d / 1e6 - rate / 100 * ms }')
popup_verdict=$(goal -v c="$popup_ms" 'BEGIN { exit !(c <= 50) }')
echo "  goal: the popup's five seconds at most 50 ms of CPU: $popup_verdict (${popup_ms} ms)"
echo

# --- Wayland ---------------------------------------------------------------------------
# A headless weston of its own. Beside the clock on Wayland: the bare timer, and a bare window that shows the
# seconds (one label set at each whole second): the least any window of the toolkit that shows the seconds costs
# there. And the clock asked for Wayland (QT_QPA_PLATFORM=wayland) on a session that offers an X server too: it runs
# through X, which is what that user gets. All four over the same window, counted as above.
wayland_verdict="not measured (weston is not installed)"
wayland_summary="Wayland not measured"
if command -v weston >/dev/null; then
  echo "Wayland: the clock on a headless weston, beside the bare timer and a bare window showing the seconds there"
  mkdir -m 700 "$XV_SCRATCH/runtime-wl" "$XV_SCRATCH/runtime-wl1" "$XV_SCRATCH/runtime-wl2" "$XV_SCRATCH/runtime-wl3" \
    "$XV_SCRATCH/runtime-wl4"
  wl_socket=$XV_SCRATCH/runtime-wl/horaweld-bench
  xv_spawn weston_pid env XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-wl" weston --backend=headless-backend.so --no-config \
    --idle-time=0 --socket=horaweld-bench
  for ((i = 0; i < 200; i++)); do
    [ -S "$wl_socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || xv_die "weston ended at start-up"
    sleep 0.05
  done
  [ -S "$wl_socket" ] || xv_die "weston made no socket within 10 s"
  on_wayland=(env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$wl_socket")
  fresh_program
  xv_spawn wl_clock_pid "${on_wayland[@]}" XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-wl1" "$FRESH"
  xv_spawn wl_bare_pid "${on_wayland[@]}" XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-wl2" "$bare"
  xv_spawn wl_seconds_pid "${on_wayland[@]}" XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-wl3" "$bare" --seconds
  fresh_program
  printf '[Setting]\r\nTop=12000\r\nLeft=0\r\n' >>"$(dirname -- "$FRESH")/Horaweld.ini"
  xv_spawn wl_asked_pid env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$wl_socket" XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-wl4" \
    "$FRESH"
  xv_find_window "$wl_asked_pid" "$XV_TICK_TITLE" 10000 >/dev/null ||
    xv_die "the clock asked for Wayland beside an X server showed no window on the X server within 10 s"
  wl_names=("horaweld" "bare timer" "bare seconds" "asked, via X")
  wl_pids=("$wl_clock_pid" "$wl_bare_pid" "$wl_seconds_pid" "$wl_asked_pid")
  echo "  settling ${settle_s} s, then sampling all four over the same ${window_s} s window"
  xv_sleep "$settle_s"
  declare -a wl_c0 wl_c1 wl_n0 wl_n1
  for i in 0 1 2 3; do
    kill -0 "${wl_pids[i]}" 2>/dev/null || xv_die "${wl_names[i]} (Wayland row) ended before the window"
    wl_c0[i]=$(switches "${wl_pids[i]}")
    wl_n0[i]=$(schedstat_ns "${wl_pids[i]}")
  done
  wl_start=$(xv_now_ms)
  xv_sleep "$window_s"
  for i in 0 1 2 3; do
    kill -0 "${wl_pids[i]}" 2>/dev/null || xv_die "${wl_names[i]} (Wayland row) ended during the window"
    wl_c1[i]=$(switches "${wl_pids[i]}")
    wl_n1[i]=$(schedstat_ns "${wl_pids[i]}")
  done
  wl_ms=$(($(xv_now_ms) - wl_start))
  declare -a wl_wakes
  for i in 0 1 2 3; do
    wl_wakes[i]=$(awk -v c=$((wl_c1[i] - wl_c0[i])) -v w="$wl_ms" 'BEGIN { printf "%.2f", c / w * 1000 }')
    awk -v d=$((wl_n1[i] - wl_n0[i])) -v w="$wl_ms" -v n="${wl_names[i]}" -v k="${wl_wakes[i]}" \
      'BEGIN { printf "  %-13s %8.4f %% of a core, %s wake-ups per second\n", n, d / 1e6 / w * 100, k }'
  done
  wayland_verdict=$(goal -v w="${wl_wakes[0]}" 'BEGIN { exit !(w <= 3) }')
  echo "  goal: horaweld on Wayland at most 3 wake-ups a second: $wayland_verdict (${wl_wakes[0]} a second)"
  floor_over=$(goal -v w="${wl_wakes[2]}" 'BEGIN { exit !(w > 3) }')
  if [ "$floor_over" = PASS ]; then
    echo "  a bare window showing the seconds already wakes ${wl_wakes[2]} times a second on Wayland: each frame shown"
    echo "  there wakes the toolkit's two Wayland reader threads and its main thread, so no window of this toolkit that"
    echo "  shows the seconds keeps to 3; where an X server is offered, the clock runs through X instead"
  fi
  asked_verdict=$(goal -v w="${wl_wakes[3]}" 'BEGIN { exit !(w <= 3) }')
  echo "  goal: asked for Wayland beside an X server (run through X), at most 3 wake-ups a second: $asked_verdict (${wl_wakes[3]} a second)"
  wayland_summary="Wayland $wayland_verdict (${wl_wakes[0]}/s, bare seconds ${wl_wakes[2]}/s; asked for Wayland, through X $asked_verdict ${wl_wakes[3]}/s)"
  for pid in "$wl_clock_pid" "$wl_bare_pid" "$wl_seconds_pid" "$wl_asked_pid"; do stop "$pid"; done
  echo
else
  echo "Wayland: $wayland_verdict"
  echo
fi

# --- out of sight -------------------------------------------------------------------
# On a virtual X server of its own, under a window manager.
"$here/unseen.sh" "$build" | tee "$XV_SCRATCH/unseen.log" || xv_die "the out-of-sight benchmark failed"
unseen_summary=$(tail -n 1 "$XV_SCRATCH/unseen.log")
echo
# Covered under the compositing window managers, each on a virtual X server of its own.
for wm in xfwm4 mutter kwin; do
  "$here/covered.sh" "$build" "$wm" | tee "$XV_SCRATCH/covered-$wm.log" || xv_die "the covered benchmark under $wm failed"
  unseen_summary+=", $(tail -n 1 "$XV_SCRATCH/covered-$wm.log")"
  echo
done

# --- under Wine ---------------------------------------------------------------------
# Its own virtual X server and Wine prefix; only what was asked for, or built here, is measured.
wine_summary=""
[ -z "$windows_exe" ] && [ -f "$root/build/windows/horaweld.exe" ] && windows_exe=$root/build/windows/horaweld.exe
if [ -n "$windows_exe" ]; then
  if command -v wine >/dev/null; then
    # The bare timer built for Windows too, so the window that shows the seconds stands beside both strips.
    bare_exe=$("$here/windows-bare.sh") || xv_die "cannot build bare_timer.exe"
    "$here/wine.sh" "$windows_exe" "$build" "$bare_exe" | tee "$XV_SCRATCH/wine.log" ||
      xv_die "the benchmark under Wine failed"
    wine_summary=", $(tail -n 1 "$XV_SCRATCH/wine.log" | sed 's/^Summary: //')"
  else
    wine_summary=", Wine not measured (wine is not installed: scripts/setup-debian.sh windows)"
  fi
  echo
fi

echo "Summary: alerts $watch_verdict ($watch_wakes/s beside $strip_wakes/s), tray and countdown $tray_verdict ($tray_wakes/s, ${r_tray} x the strip), CPU $cpu_verdict (${r_bare} x bare timer), wake-ups $wake_verdict ($strip_wakes/s, ${r_xclock} x xclock), with the timetable $list_wake_verdict ($list_wakes/s), timetable $list_verdict (+${list_extra} % of a core, ${r_list} x the strip), weekday popup $popup_verdict (${popup_ms} ms), memory $mem_verdict ($(mb "$clock_rss") MB), start-up $startup_verdict (median $p_med ms, max $p_max ms), $wayland_summary, $unseen_summary$wine_summary"
