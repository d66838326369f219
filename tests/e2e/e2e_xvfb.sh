#!/usr/bin/env bash
# The private virtual X server every end-to-end script starts (scripts/xvfb-lib.sh):
#   reset   a program that connects just as the last client leaves is served, also when the server only gets to
#           run again after both happened (as on a loaded machine: stopped, then continued)
#   roots   in a private /tmp, as in a fresh root: no /tmp/.X11-unix, a regular file of that name, a folder the
#           user cannot write, and a socket of another server in it, which must be left alone
#   cleanup the end of a run stops what it started, and not a process that has since taken the number of one of
#           its processes that ended long before
# Usage: e2e_xvfb.sh <tests/e2e folder>
set -uo pipefail

e2e_dir=${1:?usage: $0 <tests/e2e folder>}
lib=$(cd -- "$e2e_dir/../../scripts" && pwd)/xvfb-lib.sh
# shellcheck source=../../scripts/xvfb-lib.sh
source "$lib"
command -v python3 >/dev/null || xv_die "python3 is not installed (scripts/setup-debian.sh test installs it)"

FAILED=0
pass() { echo "ok: $*"; }
failed() {
  xv_log "FAIL: $*"
  FAILED=1
}

# --- reset -----------------------------------------------------------------------------
xv_init
xv_start_server 640x480
pass "Xvfb on $DISPLAY"
# Each round: a client connects and leaves while the server is stopped, the next connects, the server runs on;
# both must finish their connection and get an answer. Prints how many of the 20 clients did not.
refused=$(python3 - "$XV_XVFB_PID" 10 <<'EOF'
import ctypes, os, signal, sys, threading, time
xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]
xcb.xcb_get_input_focus.restype = Cookie
xcb.xcb_get_input_focus.argtypes = [ctypes.c_void_p]
xcb.xcb_get_input_focus_reply.restype = ctypes.c_void_p
xcb.xcb_get_input_focus_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]

def answers(connection):
    return not xcb.xcb_connection_has_error(connection) and \
        xcb.xcb_get_input_focus_reply(connection, xcb.xcb_get_input_focus(connection), None)

server, rounds, refused = int(sys.argv[1]), int(sys.argv[2]), 0
for _ in range(rounds):
    first = xcb.xcb_connect(None, None)
    refused += not answers(first)
    os.kill(server, signal.SIGSTOP)
    try:
        xcb.xcb_disconnect(first)
        # The connection is made in the kernel now; its greeting waits for the server.
        threading.Timer(0.1, os.kill, (server, signal.SIGCONT)).start()
        second = xcb.xcb_connect(None, None)
    finally:
        time.sleep(0.15)
        os.kill(server, signal.SIGCONT)
    refused += not answers(second)
    xcb.xcb_disconnect(second)
print(refused)
EOF
)
if [ "$refused" = 0 ]; then
  pass "reset: a client that connects as the last one leaves is served (10 rounds)"
else
  failed "reset: ${refused:-(the rounds did not run)} of 20 clients, each connecting as the one before left, got no answer"
fi
kill -TERM "$XV_XVFB_PID" && wait "$XV_XVFB_PID" 2>/dev/null

# --- roots -----------------------------------------------------------------------------
# Each case in a mount and network namespace of its own: a /tmp of its own, and no other server's abstract
# socket, so the server takes :0. The machine's /tmp is never touched.
if unshare -mn --propagation private true 2>/dev/null; then
  namespace=(unshare -mn --propagation private)
elif unshare -rmn --propagation private true 2>/dev/null; then
  namespace=(unshare -rmn --propagation private)
else
  namespace=()
fi
# in_fresh_root WHAT SETUP [USER]: runs SETUP (shell code) in a fresh private /tmp, then starts the server there (as
# USER when given) and fails unless a client gets an answer; a socket planted by SETUP as /tmp/.X11-unix/X0 must
# still be the same file afterwards.
in_fresh_root() {
  local what=$1 setup=$2 user=${3:-}
  "${namespace[@]}" bash -c '
    set -uo pipefail
    # The library is read before the private /tmp hides it (the checkout may itself be below /tmp) and put into
    # that /tmp, readable by everyone, for the run.
    library=$(cat "$1") || exit 3
    cd / && mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 3
    printf "%s\n" "$library" >/tmp/xvfb-lib.sh && chmod 644 /tmp/xvfb-lib.sh || exit 3
    set -- /tmp/xvfb-lib.sh "$2" "$3"
    eval "$2"
    planted=$(stat -c %i /tmp/.X11-unix/X0 2>/dev/null)
    run=(env TMPDIR=/tmp bash -c "source \"\$1\"; xv_init; xv_start_server 640x480; xdpyinfo >/dev/null && echo \"answers on \$DISPLAY\"" _ "$1")
    if [ -n "$3" ]; then run=(setpriv --reuid="$3" --regid="$(id -g "$3")" --clear-groups -- "${run[@]}"); fi
    "${run[@]}" >/tmp/run.log 2>&1 || { tail -n 5 /tmp/run.log; exit 1; }
    cat /tmp/run.log
    [ -z "$planted" ] || [ "$(stat -c %i /tmp/.X11-unix/X0 2>/dev/null)" = "$planted" ] ||
      { echo "the socket /tmp/.X11-unix/X0 of another server is gone" >&2; exit 2; }
  ' _ "$lib" "$setup" "$user" 2>&1
  case $? in
    0) pass "roots: $what" ;;
    3) failed "roots: $what: no private /tmp" ;;
    *) failed "roots: $what" ;;
  esac
}
if [ ${#namespace[@]} -eq 0 ]; then
  echo "skip: roots: neither root nor user namespaces: no private /tmp to make a fresh root in"
else
  in_fresh_root "no /tmp/.X11-unix" ":"
  in_fresh_root "/tmp/.X11-unix is a regular file" ": >/tmp/.X11-unix"
  in_fresh_root "a socket of another server as /tmp/.X11-unix/X0" \
    "mkdir -m 1777 /tmp/.X11-unix && python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"/tmp/.X11-unix/X0\")'"
  if [ "$(id -u)" -eq 0 ] && [ "${namespace[1]}" = -mn ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 &&
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- true; then
    in_fresh_root "as an ordinary user, a /tmp/.X11-unix of root's that others cannot write" \
      "mkdir -m 755 /tmp/.X11-unix" nobody
  else
    echo "skip: roots: an ordinary user's run needs root, setpriv and the user nobody"
  fi
fi

# --- cleanup ---------------------------------------------------------------------------
# A process of someone else's (here a sleep whose parent is gone) under a number the run still lists, as when a
# process of the run ended and the machine gave its number away.
stranger=$(sleep 60 >/dev/null 2>&1 & echo $!)
bash -c 'source "$1"; xv_init; xv_spawn own sleep 60; echo "$own" >"$2"; XV_PIDS+=("$3")' _ "$lib" \
  "$XV_SCRATCH/own.pid" "$stranger"
own=$(<"$XV_SCRATCH/own.pid")
if kill -0 "$stranger" 2>/dev/null; then
  pass "cleanup: a process that is not the run's is left alone"
  kill "$stranger"
else
  failed "cleanup: the end of a run stopped process $stranger, which it had not started"
fi
if kill -0 "$own" 2>/dev/null; then
  failed "cleanup: the run's own process $own outlived it"
  kill "$own"
else
  pass "cleanup: the run's own process is stopped"
fi
exit "$FAILED"
