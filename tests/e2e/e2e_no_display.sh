#!/usr/bin/env bash
# Started where there is no graphical display, the program says so in one line, points to `make run`, and ends
# with status 1 instead of aborting. Asked for a platform plugin that does not exist, with a display that works, it
# passes on Qt's own words on the plugin (which list the plugins there are) instead, and ends with status 1 too.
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
run_case "no display, the Wayland platform chosen" QT_QPA_PLATFORM=wayland
run_case "a Wayland session whose X server is not there" QT_QPA_PLATFORM= XDG_SESSION_TYPE=wayland DISPLAY=:999

# A virtual X server that works, for the mistyped platforms.
fdfile=$scratch/displayfd
: >"$fdfile"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf -- "$scratch"' EXIT
for ((i = 0; i < 200; i++)); do
  [[ $(<"$fdfile") =~ ^[0-9]+ ]] && break
  sleep 0.05
done
number=$(<"$fdfile")
number=${number//[!0-9]/}
[ -n "$number" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
# The server must accept connections before the program is asked to use it.
for ((i = 0; i < 200; i++)); do
  DISPLAY=:$number xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

# mistyped_case NAME PLUGIN ENV... PROGRAM [ARGS...]: with the display, Qt's note that PLUGIN is not found and its
# list of the plugins there are, no word of a missing display, and status 1 within 10 s.
mistyped_case() {
  local name=$1 plugin=$2 status
  shift 2
  env -u WAYLAND_DISPLAY DISPLAY=":$number" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" timeout 10 env "$@" \
    >"$scratch/out" 2>&1
  status=$?
  if [ "$status" -eq 1 ] && grep -qF "Could not find the Qt platform plugin \"$plugin\"" "$scratch/out" &&
    grep -q 'Available platform plugins are:.*xcb' "$scratch/out" && ! grep -q 'graphical display' "$scratch/out"; then
    echo "ok: $name: status 1, '$(grep -F "\"$plugin\"" "$scratch/out")'"
  else
    echo "FAIL: $name: status $status, output:" >&2
    sed 's/^/  /' "$scratch/out" >&2
    failed=1
  fi
}
mistyped_case "-platform mistyped" xbc QT_QPA_PLATFORM= "$program" -platform xbc
mistyped_case "QT_QPA_PLATFORM mistyped" wayand QT_QPA_PLATFORM=wayand "$program"
[ "$failed" -eq 0 ] && echo "e2e_no_display: all checks passed"
exit "$failed"
