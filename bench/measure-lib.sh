# shellcheck shell=bash
# What the benchmarks read of a running process (all of its threads) from /proc, and how they judge a goal.
# Sourced by bench/run.sh and bench/unseen.sh.

# PASS when the awk program (after its -v assignments) exits 0, FAIL otherwise.
goal() { if awk "$@"; then echo PASS; else echo FAIL; fi; }

# utime + stime of the whole process in clock ticks (fields 14 and 15; the
# command name in field 2 may hold blanks, so count from its closing parenthesis).
stat_ticks() {
  local line rest
  line=$(<"/proc/$1/stat") || return 1
  rest=${line##*) }
  read -r -a f <<<"$rest"
  echo $((f[11] + f[12]))
}
# Run time of all threads in nanoseconds: the same quantity at a finer grain
# than the 10 ms ticks of /proc/<pid>/stat.
schedstat_ns() {
  local total=0 task ns
  for task in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$task" 2>/dev/null || continue
    total=$((total + ns))
  done
  echo "$total"
}
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Context switches of all threads, counted from the lines of /proc/<pid>/task/*/status that match $2.
context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk -v key="$2" '$0 ~ key { s += $2 } END { print s + 0 }'
}
# How often the process woke up.
switches() { context_switches "$1" '^(voluntary|nonvoluntary)_ctxt_switches:'; }
# Of those, the ones where another program (usually the X server, woken by our drawing) took the processor.
preemptions() { context_switches "$1" '^nonvoluntary_ctxt_switches:'; }
