#!/usr/bin/env bash
# The Windows program under Wine beside the Linux program, on one private virtual X server: start-up time from the
# process's start to its first Horaweld(n/40) title, and the strip's wake-ups and CPU over one window.
# Wine runs a Windows program as one Linux process with Linux threads, so the exe is counted as the Linux program
# is (bench/measure-lib.sh: every thread of the process). wineserver and Wine's own helper processes (services.exe,
# explorer.exe and the like) are not the program's: they are counted apart, over the same window, and reported
# beside it. The threads of both programs are listed one by one, so that a thread that spins shows by itself.
# Usage: bench/wine.sh <horaweld.exe> <bench build folder> [bare_timer.exe]
#   the Linux program is <folder>/horaweld, its bare timer <folder>/bench/bare_timer; bare_timer.exe is the same
#   bare timer built for Windows (bench/windows-bare.sh builds it), measured beside both when given. Environment: BENCH_SECONDS (the window, default 60, at least 30),
#   BENCH_SETTLE (seconds before the window, default 10: Wine's helpers start with the program),
#   BENCH_STARTUP_RUNS (default 5).
# The Wine prefix is made once for the run, in its scratch folder (its making time is reported apart, and is in no
# figure). The last line is a summary for bench/run.sh. No goal is judged: what Wine adds is Wine's.
# Exits 0 when every figure was measured, non-zero when a measurement failed.
set -uo pipefail

usage="usage: $0 <horaweld.exe> <bench build folder> [bare_timer.exe]"
exe_arg=${1:?$usage}
build=${2:?$usage}
bare_arg=${3:-}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$here")
# shellcheck source=../scripts/xvfb-lib.sh
source "$root/scripts/xvfb-lib.sh"
# shellcheck source=measure-lib.sh
source "$here/measure-lib.sh"
# shellcheck source=../tests/wine/wine-lib.sh
source "$root/tests/wine/wine-lib.sh"

window_s=${BENCH_SECONDS:-60}
settle_s=${BENCH_SETTLE:-10}
startup_runs=${BENCH_STARTUP_RUNS:-5}
[[ $window_s =~ ^[0-9]+$ ]] && [ "$window_s" -ge 30 ] || xv_die "BENCH_SECONDS must be a whole number of at least 30"
[[ $settle_s =~ ^[0-9]+$ ]] || xv_die "BENCH_SETTLE must be a whole number"
[[ $startup_runs =~ ^[0-9]+$ ]] && [ "$startup_runs" -ge 1 ] || xv_die "BENCH_STARTUP_RUNS must be at least 1"

exe=$(realpath -- "$exe_arg" 2>/dev/null) && [ -f "$exe" ] || xv_die "no Windows program at $exe_arg"
program=$(realpath -- "$build/horaweld" 2>/dev/null) && [ -x "$program" ] || xv_die "no program at $build/horaweld"
bare_exe="" bare_linux=""
if [ -n "$bare_arg" ]; then
  bare_exe=$(realpath -- "$bare_arg" 2>/dev/null) && [ -f "$bare_exe" ] || xv_die "no Windows bare timer at $bare_arg"
  [ -x "$build/bench/bare_timer" ] && bare_linux=$(realpath -- "$build/bench/bare_timer")
fi
delivered=$build/Horaweld.ini
[ -f "$delivered" ] || delivered=$root/resources/Horaweld.ini
[ -f "$delivered" ] || xv_die "no delivered Horaweld.ini in $build or resources/"

# The scratch folder, the X server (xv_init's, the same kind as bench/run.sh's) and the prefix.
wn_init
# The Linux program wants the platform Wine's environment must not carry; it is given to it alone.
linux_env=(env QT_QPA_PLATFORM=xcb)

run_count=0
# fresh BINARY: a copy of BINARY in a folder of its own beside the delivered settings; sets FRESH.
fresh() {
  run_count=$((run_count + 1))
  local folder=$XV_SCRATCH/app$run_count
  xv_isolated_copy "$1" "$folder"
  cp -- "$delivered" "$folder/Horaweld.ini"
  FRESH=$folder/$(basename -- "$1")
}

stop() {
  kill -TERM "$1" 2>/dev/null
  xv_wait_exit "$1" 10000 || { kill -KILL "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
stats() { echo "median $(printf '%s\n' "$@" | median) ms, max $(printf '%s\n' "$@" | sort -n | tail -n 1) ms"; }

# wine_processes [PID...]: the processes of this run's prefix but the PIDs given (the programs measured):
# wineserver, services.exe, explorer.exe, ..., one "pid name" a line. Wine's own binaries (the server, or the
# loader that runs a Windows program) with this prefix in their environment; everything this script starts has it.
wine_processes() {
  local environ pid binary own
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    for own in "$@"; do [ "$pid" = "$own" ] && continue 2; done
    binary=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    [[ ${binary##*/} == wine* ]] || continue
    tr '\0' '\n' <"$environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WN_PREFIX" || continue
    printf '%s %s\n' "$pid" "$(cat "/proc/$pid/comm" 2>/dev/null)"
  done
}

# --- start-up time ---------------------------------------------------------------
# From just before the process is started until a window of it carries the title the first tick sets (polled, so
# up to a few ms of lag). Under Wine twice: with no Wine process of the prefix running (the first start after a
# login: wineserver and Wine's helpers start too), and with Wine's server kept running (every later start).
# Sets STARTUP_MS.
startup_ms() {
  local pid t0
  t0=$(xv_now_ms)
  xv_spawn pid "$@"
  xv_find_window "$pid" "$XV_TICK_TITLE" 60000 >/dev/null || { stop "$pid"; return 1; }
  STARTUP_MS=$(($(xv_now_ms) - t0))
  stop "$pid"
}
wine_idle() { timeout -k 5 60 wineserver -w || xv_die "the prefix's wineserver did not end within 60 s"; }

echo "Start-up under Wine: process start to first-tick title on screen, $startup_runs runs each"
cold_runs=() warm_runs=() linux_runs=()
for ((r = 0; r < startup_runs; r++)); do
  wine_idle
  fresh "$exe"
  startup_ms wine "$FRESH" || xv_die "horaweld.exe showed no Horaweld(n/40) title within 60 s"
  cold_runs+=("$STARTUP_MS")
done
# A server that stays after its last program (until wineserver -k at the end of the run), and one uncounted start
# that brings up Wine's helpers.
wine_idle
timeout -k 5 10 wineserver -p || xv_die "cannot start a persistent wineserver"
fresh "$exe"
startup_ms wine "$FRESH" || xv_die "horaweld.exe showed no Horaweld(n/40) title within 60 s"
for ((r = 0; r < startup_runs; r++)); do
  fresh "$exe"
  startup_ms wine "$FRESH" || xv_die "horaweld.exe showed no Horaweld(n/40) title within 60 s"
  warm_runs+=("$STARTUP_MS")
  fresh "$program"
  startup_ms "${linux_env[@]}" "$FRESH" || xv_die "the Linux program showed no Horaweld(n/40) title within 60 s"
  linux_runs+=("$STARTUP_MS")
done
printf '  %-30s runs (ms): %s\n' "horaweld.exe, Wine not running" "${cold_runs[*]}" \
  "horaweld.exe, Wine running" "${warm_runs[*]}" "horaweld (Linux)" "${linux_runs[*]}"
cold_s=$(stats "${cold_runs[@]}")
warm_s=$(stats "${warm_runs[@]}")
linux_s=$(stats "${linux_runs[@]}")
printf '  %-30s %s\n' "horaweld.exe, Wine not running" "$cold_s" "horaweld.exe, Wine running" "$warm_s" \
  "horaweld (Linux)" "$linux_s"
echo

# --- wake-ups and CPU ----------------------------------------------------------------
# thread_sample PID: "tid switches run-ns name" for each thread of PID.
thread_sample() {
  local task tid v n ns
  for task in /proc/"$1"/task/*; do
    tid=${task##*/}
    v=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s + 0 }' "$task/status" 2>/dev/null) || continue
    read -r ns _ <"$task/schedstat" 2>/dev/null || continue
    n=$(tr ' ' '_' <"$task/comm" 2>/dev/null)
    echo "$tid $v $ns $n"
  done
}

# measure: samples the programs of names/pids and Wine's own processes over one window, prints them, stops the
# programs; sets wakes, cpus, wine_wakes, wine_cpu.
measure() {
  local count=${#pids[@]} i pid name dc dn wine_before w_start
  declare -A w_c0 w_n0 w_c1 w_n1
  local -a th0 th1
  echo "  settling ${settle_s} s, then sampling ${count} programs and Wine's own processes over the same ${window_s} s window"
  xv_sleep "$settle_s"
  wine_before=$(wine_processes "${pids[@]}")
  [ -n "$wine_before" ] || xv_die "no wineserver of the prefix is running beside the Windows programs"
  while read -r pid _; do
    w_c0[$pid]=$(switches "$pid")
    w_n0[$pid]=$(schedstat_ns "$pid")
  done <<<"$wine_before"
  for ((i = 0; i < count; i++)); do th0[i]=$(thread_sample "${pids[i]}"); done
  w_start=$(xv_now_ms)
  xv_sleep "$window_s"
  for ((i = 0; i < count; i++)); do th1[i]=$(thread_sample "${pids[i]}"); done
  while read -r pid _; do
    w_c1[$pid]=$(switches "$pid")
    w_n1[$pid]=$(schedstat_ns "$pid")
  done <<<"$wine_before"
  w_ms=$(($(xv_now_ms) - w_start))
  for ((i = 0; i < count; i++)); do
    xv_running "${pids[i]}" || xv_die "${names[i]} ended during the window"
  done

  # A program's figure is the sum of its threads' (one born within the window counts from zero; one that ended in
  # it is lost either way): Wine starts and ends short-lived threads.
  wakes=() cpus=()
  for ((i = 0; i < count; i++)); do
    read -r dc dn < <(awk 'NR == FNR { c[$1] = $2; n[$1] = $3; next } { dc += $2 - c[$1]; dn += $3 - n[$1] }
      END { printf "%d %d\n", dc, dn }' <(echo "${th0[i]}") <(echo "${th1[i]}"))
    wakes[i]=$(rate "$dc")
    cpus[i]=$(cpu "$dn")
    printf '  %-22s %6s wake-ups a second, %s %% of a core, %s threads\n' \
      "${names[i]}" "${wakes[i]}" "${cpus[i]}" "$(wc -l <<<"${th1[i]}")"
  done
  # Each thread's wake-ups a second and CPU over the window, busiest first; the ones that never woke are only
  # counted. A thread born within the window counts from zero; one that ended in it is left out.
  for ((i = 0; i < count; i++)); do
    echo "  threads of ${names[i]} (thread id, name, wake-ups a second, % of a core):"
    awk -v w="$w_ms" 'NR == FNR { c[$1] = $2; n[$1] = $3; next }
      { if ($2 == c[$1]) { idle++; next }
        printf "    %-8s %-16s %8.2f %8.4f\n", $1, $4, ($2 - c[$1]) / w * 1000, ($3 - n[$1]) / 1e6 / w * 100 }
      END { if (idle) printf "    and %d threads that never woke\n", idle }' \
      <(echo "${th0[i]}") <(echo "${th1[i]}") | sort -k3,3nr
  done
  local wine_c=0 wine_n=0
  echo "  Wine's own processes over the same window, not counted above (pid, name, wake-ups a second, % of a core):"
  while read -r pid name; do
    [ -n "${w_c1[$pid]:-}" ] || continue
    dc=$((w_c1[$pid] - w_c0[$pid])) dn=$((w_n1[$pid] - w_n0[$pid]))
    wine_c=$((wine_c + dc)) wine_n=$((wine_n + dn))
    printf '    %-8s %-16s %8s %8s\n' "$pid" "$name" "$(rate "$dc")" "$(cpu "$dn")"
  done <<<"$wine_before"
  wine_wakes=$(rate "$wine_c")
  wine_cpu=$(cpu "$wine_n")
  echo "    together: $wine_wakes wake-ups a second, $wine_cpu % of a core"
  for ((i = count - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  echo
}
rate() { awk -v c="$1" -v w="$w_ms" 'BEGIN { printf "%.2f", c / w * 1000 }'; }
cpu() { awk -v d="$1" -v w="$w_ms" 'BEGIN { printf "%.4f", d / 1e6 / w * 100 }'; }

# Both strips, on the same server.
echo "Wake-ups of the strip under Wine beside the Linux strip"
fresh "$exe"
xv_spawn exe_pid wine "$FRESH"
fresh "$program"
# Placed lower, so that the two strips do not lie on each other.
printf '[Setting]\r\nTop=3000\r\nLeft=0\r\n' >>"$(dirname -- "$FRESH")/Horaweld.ini"
# env exec()s the program, so the process started is the program's.
xv_spawn linux_pid "${linux_env[@]}" "$FRESH"
xv_find_window "$exe_pid" "$XV_TICK_TITLE" 60000 >/dev/null || xv_die "horaweld.exe showed no Horaweld(n/40) title within 60 s"
xv_find_window "$linux_pid" "$XV_TICK_TITLE" 10000 >/dev/null || xv_die "the Linux program showed no Horaweld(n/40) title within 10 s"
names=("horaweld.exe (Wine)" "horaweld (Linux)")
pids=("$exe_pid" "$linux_pid")
measure
strip_wakes=("${wakes[@]}") strip_cpus=("${cpus[@]}") strip_wine_wakes=$wine_wakes strip_wine_cpu=$wine_cpu

# Then, where given, the bare window that shows the seconds (bench/bare_timer.cpp --seconds) built for each
# system, over a window of its own (Wine's programs share the server, and wake each other): the least a window of
# the toolkit that shows the seconds costs there.
bare_summary=""
if [ -n "$bare_exe" ]; then
  echo "Wake-ups of a bare window showing the seconds, under Wine and on Linux"
  xv_spawn bare_exe_pid wine "$bare_exe" --seconds
  xv_find_window "$bare_exe_pid" '^bare_seconds$' 60000 >/dev/null || xv_die "bare_timer.exe showed no window within 60 s"
  names=("bare seconds (Wine)") pids=("$bare_exe_pid")
  if [ -n "$bare_linux" ]; then
    xv_spawn bare_linux_pid "${linux_env[@]}" "$bare_linux" --seconds
    xv_find_window "$bare_linux_pid" '^bare_seconds$' 10000 >/dev/null || xv_die "the bare timer showed no window within 10 s"
    names+=("bare seconds (Linux)") pids+=("$bare_linux_pid")
  fi
  measure
  bare_summary=", bare seconds ${wakes[0]}/s${wakes[1]:+ (Linux ${wakes[1]}/s)} with Wine's +$wine_wakes/s"
fi

echo "Summary: Wine (prefix made in $WN_PREFIX_SECONDS s, apart): strip ${strip_wakes[0]} wake-ups/s," \
  "${strip_cpus[0]} % of a core (Linux ${strip_wakes[1]}/s, ${strip_cpus[1]} %), Wine's own processes" \
  "+$strip_wine_wakes/s, +$strip_wine_cpu %$bare_summary; start-up $warm_s with Wine running, $cold_s without" \
  "(Linux $linux_s)"
