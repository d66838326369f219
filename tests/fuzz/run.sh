#!/usr/bin/env bash
# Runs the settings engine's fuzz target for a while and says how many inputs it tried.
# Usage: tests/fuzz/run.sh FUZZ_BINARY SECONDS SEED_CORPUS [WORK_CORPUS]
# New inputs go to WORK_CORPUS (kept between runs), or to a temporary copy of the seeds that is removed after;
# the seed corpus itself is never written. Any crash or sanitizer report fails the run.
set -euo pipefail

binary=$1
seconds=$2
seeds=$3
work=${4:-}
kept=$(cd "$(dirname "$0")/../.." && pwd)/build/fuzz/artifacts

scratch=$(mktemp -d "${TMPDIR:-/tmp}/horaweld-fuzz-run.XXXXXX")
# The settings file the target works on: in memory when the system has a memory file system.
files=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/horaweld-fuzz.XXXXXX")
trap 'rm -rf "$scratch" "$files"' EXIT
if [ -z "$work" ]; then
  work=$scratch/corpus
fi
mkdir -p "$work" "$scratch/artifacts"
cp -n "$seeds"/* "$work"/

log=$scratch/fuzz.log
status=0
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 HORAWELD_FUZZ_FOLDER=$files \
  "$binary" "$work" -max_total_time="$seconds" -error_exitcode=77 -timeout=10 -rss_limit_mb=2048 \
  -max_len=8192 -print_final_stats=1 -artifact_prefix="$scratch/artifacts/" >"$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log" >&2
  for artifact in "$scratch"/artifacts/*; do
    [ -e "$artifact" ] || continue
    mkdir -p "$kept"
    cp "$artifact" "$kept"/
    echo "fuzzing: the failing input is kept in $kept/$(basename "$artifact")" >&2
  done
  echo "fuzzing: FAILED after ${executions:-?} executions (exit $status)" >&2
  exit 1
fi
echo "fuzzing: ${executions:-?} executions in $seconds s, corpus of $(ls "$work" | wc -l) inputs, no fault"
