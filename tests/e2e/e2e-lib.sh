# shellcheck shell=bash
# The start every end-to-end script shares: its two arguments, fail and pass, a private virtual X server, and a
# copy of the program in a folder of its own beside the fixture settings file ($app, $ini, $program).
# Usage, after `set -uo pipefail`: source "$(dirname -- "$0")/e2e-lib.sh" "$@"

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
