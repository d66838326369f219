#!/usr/bin/env bash
# On Wayland (a headless weston of its own) the program cannot learn where its window is: quitting keeps the stored
# place, and one line on standard error says that placing and staying on top need an X server. A QT_QPA_PLATFORM
# that asks for Wayland where an X server is offered too runs the clock through X, and one line says why.
# Usage: e2e_wayland.sh <horaweld binary> <tests/e2e folder>
# Exits 77 (skipped) when weston or Qt's Wayland plugin is not installed.
set -uo pipefail

command -v weston >/dev/null || { echo "skipped: weston is not installed (scripts/setup-debian.sh test installs it)"; exit 77; }
if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null; then
  echo "skipped: Qt's Wayland platform plugin is not installed (qt6-wayland)"
  exit 77
fi

# shellcheck source=e2e-lib.sh
source "$(dirname -- "$0")/e2e-lib.sh" "$@"

stored_top=$(tr -d '\r' <"$ini" | awk -F= '$1 == "Top" { print $2; exit }')
stored_left=$(tr -d '\r' <"$ini" | awk -F= '$1 == "Left" { print $2; exit }')
[ -n "$stored_top" ] && [ -n "$stored_left" ] || fail "the fixture stores no Top and Left"
pristine=$XV_SCRATCH/pristine.ini
cp -- "$ini" "$pristine"

# A compositor of our own, on a socket in the private runtime folder, reading no configuration of the user's.
socket=horaweld-e2e-$$
xv_spawn weston_pid weston --backend=headless-backend.so --no-config --idle-time=0 --socket="$socket"
e2e_poll 10000 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston made no socket within 10 s"
pass "weston (headless) on $socket"

# The protocol is traced (WAYLAND_DEBUG) so the test knows when the compositor has shown the window; the program's
# own lines are the others.
own_lines() { grep -v '^\[ *[0-9.]*\] ' "$1"; }
# shown LOG: the window has been configured and the compositor has since shown a frame of it.
shown() { awk '/xdg_surface@[0-9]+\.ack_configure/ { configured = 1 } configured && /wl_callback@[0-9]+\.done\(/ { found = 1; exit }
  END { exit !found }' "$1"; }

# stop PID: ends the program as the session would; it stores its place as it closes.
stop() {
  kill -TERM "$1" 2>/dev/null
  xv_wait_exit "$1" 10000 || fail "the program did not end within 10 s of SIGTERM"
  [ "$XV_EXIT_STATUS" -eq 0 ] || fail "the program ended with status $XV_EXIT_STATUS on SIGTERM"
}

check_place() {
  local what=$1 top left
  top=$(tr -d '\r' <"$ini" | awk -F= '$1 == "Top" { print $2; exit }')
  left=$(tr -d '\r' <"$ini" | awk -F= '$1 == "Left" { print $2; exit }')
  [ "$top" = "$stored_top" ] && [ "$left" = "$stored_left" ] ||
    fail "$what: the stored place became Top=$top Left=$left, it was Top=$stored_top Left=$stored_left"
  pass "$what: the stored place stays Top=$top Left=$left"
}

# said_once LOG PATTERN WHAT: exactly one of the program's own lines matches.
said_once() {
  local count
  count=$(own_lines "$1" | grep -c -- "$2")
  [ "$count" -eq 1 ] || { own_lines "$1" | sed 's/^/  /' >&2; fail "$3: said $count times, not once"; }
  pass "$3: said once: '$(own_lines "$1" | grep -- "$2")'"
}

# --- native Wayland, no X server ---------------------------------------------------
log=$XV_SCRATCH/wayland.log
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client "$program" >"$log" 2>&1 &
pid=$!
XV_PIDS+=("$pid")
e2e_poll 10000 shown "$log" || { own_lines "$log" >&2; fail "weston showed no frame of the window within 10 s"; }
pass "native Wayland: the window is shown"
# The strip ticks on, and may move itself, for a while before it is closed.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "native Wayland: the program ended by itself"
stop "$pid"
check_place "native Wayland"
said_once "$log" 'X server (XWayland)' "native Wayland: placing needs an X server"

# --- Wayland asked for, an X server offered ----------------------------------------------
cp -- "$pristine" "$ini"
log=$XV_SCRATCH/asked.log
env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$program" >"$log" 2>&1 &
pid=$!
XV_PIDS+=("$pid")
window=$(xv_find_window "$pid" "$XV_TICK_TITLE" 10000) || fail "QT_QPA_PLATFORM=wayland with an X server: no window on the X server within 10 s"
pass "QT_QPA_PLATFORM=wayland with an X server: the window is on the X server ($window)"
sleep 1
stop "$pid"
check_place "QT_QPA_PLATFORM=wayland with an X server"
said_once "$log" 'QT_QPA_PLATFORM asks for Wayland' "QT_QPA_PLATFORM=wayland with an X server: why X"

echo "e2e_wayland: all checks passed"
