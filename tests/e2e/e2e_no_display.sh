#!/usr/bin/env bash
# Started where there is no graphical display, the program says so in one line, points to `make run`, and ends
# with status 1 instead of aborting.
# Usage: e2e_no_display.sh <horaweld binary>
set -uo pipefail

binary=${1:?usage: $0 <horaweld binary>}
[ -x "$binary" ] || { echo "FAIL: no executable program at $binary" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/horaweld-nodisplay.XXXXXX") || exit 1
trap 'rm -rf -- "$scratch"' EXIT
# A folder of its own, so no settings file or lock of anyone else's is touched.
cp -- "$binary" "$scratch/"
mkdir -m 700 "$scratch/runtime"
program=$scratch/$(basename -- "$binary")

failed=0
# run_case NAME ENV...: the program under that environment; it must print one line naming the display and
# `make run`, and end with status 1 within 10 s.
run_case() {
  local name=$1 status lines
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" "$@" \
    timeout 10 "$program" >"$scratch/out" 2>&1
  status=$?
  lines=$(wc -l <"$scratch/out")
  if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -q 'graphical display' "$scratch/out" &&
    grep -q 'make run' "$scratch/out"; then
    echo "ok: $name: status 1, '$(cat "$scratch/out")'"
  else
    echo "FAIL: $name: status $status, $lines lines of output:" >&2
    sed 's/^/  /' "$scratch/out" >&2
    failed=1
  fi
}
run_case "no display, no platform chosen" QT_QPA_PLATFORM=
run_case "no display, the X11 platform chosen" QT_QPA_PLATFORM=xcb
run_case "a display that is not there" QT_QPA_PLATFORM= DISPLAY=:999
[ "$failed" -eq 0 ] && echo "e2e_no_display: all checks passed"
exit "$failed"
