#!/usr/bin/env bash
# End-to-end check that a covered strip costs nothing under a compositing window manager, whose X server never
# reports a window covered: the strip works it out from the stacking order and the frames. On a private virtual
# X server under the window manager named (xfwm4 with its compositor, or mutter), the strip is covered by one
# window, by two that only together cover it, and by a full-screen window: each time its context switches stay
# within 0.05 a second, and the moment the cover goes its picture is that of a reference strip never covered. A
# translucent window over it leaves it going on as if seen, and so does a cover that leaves a strip of it bare.
# Usage: e2e_covered.sh <horaweld binary> <tests/e2e folder> <xfwm4|mutter|kwin>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
wm=${3:?usage: $0 <horaweld binary> <tests/e2e folder> <xfwm4|mutter|kwin>}
xv_compositing "$wm" || fail "$wm is no compositing window manager"

for tool in xlogo compare import xwininfo xprop python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-debian.sh test installs it)"
done
xv_start_wm "$wm"
xv_selection_owned _NET_WM_CM_S0 || fail "$wm runs without its compositor"
pass "$wm manages the screen and composites"

hidden_seconds=${E2E_COVERED_SECONDS:-20}
# The goal: at most 0.05 context switches a second while covered, all threads together; in sight the strip turns
# its real seconds, at least one wake-up a second (half of that is asked, for a loaded machine).
allowed=$(awk -v s="$hidden_seconds" 'BEGIN { print int(s * 0.05) }')
awake=$((hidden_seconds / 2))

# with_setting KEY VALUE: the settings file with that [Setting] line replaced (the fixture has every key used here).
with_setting() { sed "s/^$1=[^\r]*\r\$/$1=$2\r/"; }
# The strip's frame begins at (300, 200); the reference's at (300, 800), below every cover.
with_setting Top 3000 <"$fixture" | with_setting Left 4500 >"$ini"
reference_app=$XV_SCRATCH/reference
xv_isolated_copy "$binary" "$reference_app"
with_setting Top 12000 <"$fixture" | with_setting Left 4500 >"$reference_app/Horaweld.ini"
mkdir -m 700 "$XV_SCRATCH/runtime-reference"

e2e_start strip_pid strip_wid
started=$(xv_now_ms)
xv_spawn reference_pid env XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-reference" "$reference_app/$(basename -- "$binary")"
reference_wid=$(xv_find_window "$reference_pid" "$XV_TICK_TITLE" 30000) || fail "the reference strip did not show"
e2e_wait_settled "$reference_wid"
read -r strip_width _ < <(e2e_frame_size "$strip_wid")
pass "two strips up, the strip $strip_width pixels wide at $(xv_frame_origin "$strip_wid")"

# shellcheck source=sight-lib.sh
source "$e2e_dir/sight-lib.sh"

# awake_while WHAT: the strip goes on as if seen: its context switches over the same time show its ticks.
awake_while() {
  local start end
  start=$(context_switches "$strip_pid")
  xv_sleep "$hidden_seconds"
  end=$(context_switches "$strip_pid")
  [ $((end - start)) -ge "$awake" ] ||
    fail "$1: only $((end - start)) context switches in ${hidden_seconds} s: the strip takes itself for covered"
  pass "$1: $((end - start)) context switches in ${hidden_seconds} s (at least $awake): awake"
}

# cover NAME GEOMETRY: an xlogo window titled NAME; waits until it shows, framed and placed. Adds its process to
# covers.
covers=()
cover() {
  local pid wid=""
  xv_spawn pid xlogo -title "$1" -geometry "$2"
  covers+=("$pid")
  shown() { wid=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$wid" ]; }
  e2e_poll 10000 shown "$1" || fail "the covering window $1 did not show"
  e2e_wait_settled "$wid"
  COVER_WID=$wid
}
# uncover: every cover goes; the strip must be in sight again.
uncover() {
  kill -TERM "${covers[@]}" || return 1
  covers=()
  gone() { [ -z "$(xdotool search --onlyvisible --name '^cover' 2>/dev/null)" ]; }
  e2e_poll 5000 gone
}
# fullscreen WID: asks the window manager to show the window full screen (_NET_WM_STATE_FULLSCREEN, as a game
# asks for it); xdotool of this Debian has no command for it.
fullscreen() {
  python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(ClientMessage)]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = ClientMessage(type=33, send_event=1, window=int(sys.argv[1], 0),
                      message_type=x11.XInternAtom(display, b"_NET_WM_STATE", 0), format=32)
event.data[0] = 1  # add
event.data[1] = x11.XInternAtom(display, b"_NET_WM_STATE_FULLSCREEN", 0)
event.data[3] = 1  # from an application
mask = (1 << 19) | (1 << 20)  # SubstructureNotify, SubstructureRedirect
x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, mask, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}
covers_screen() {
  local size
  read -r size < <(e2e_frame_size "$1")
  [ "$size" = "1280 1024" ]
}

alike_at_once "both in sight"
# The toolkit ages its picture cache (which holds the window icon) 30 s after a window's first picture, once: a
# start-up chore, not a cost of being covered. The counting begins after it.
xv_sleep "$(awk -v s="$started" -v n="$(xv_now_ms)" 'BEGIN { w = (s + 35000 - n) / 1000; print (w > 0 ? w : 0) }')"

# --- covered by one window ------------------------------------------------------------
cover cover-one 1280x560+0+0
quiet_while "covered by one window"
back_in_sight "uncovered after one window" uncover

# --- covered by two windows, neither of which covers it alone ---------------------------
# The strip's frame runs from x 300 to 300 + its width; the first window's frame ends at 640 and a border on, the
# second's begins at 640.
[ "$strip_width" -gt 400 ] || fail "the strip is only $strip_width pixels wide: one half would cover it"
cover cover-left 640x560+0+0
cover cover-right 640x560+640+0
quiet_while "covered by two windows together"
back_in_sight "uncovered after two windows" uncover

# --- covered by a full-screen window --------------------------------------------------
cover cover-full 400x300+600+600
fullscreen "$COVER_WID" || fail "could not ask for full screen"
e2e_poll 5000 covers_screen "$COVER_WID" || fail "the window did not go full screen"
quiet_while "covered by a full-screen window"
back_in_sight "uncovered after the full-screen window" uncover

# --- a cover that leaves a part bare: in sight ------------------------------------------------
cover cover-short 500x560+0+0
awake_while "a window over the strip's left part"
alike_at_once "beside a window over its left part"
uncover || fail "the cover did not go"

# --- a translucent window over it: as if seen -------------------------------------------------
cover cover-translucent 1280x560+0+0
xprop -id "$COVER_WID" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY 2147483648 ||
  fail "xprop could not make the cover translucent"
# The window manager shows a window's new opacity at once; the strip learns of it when the stack next moves:
# here, when the cover is shown again.
xdotool windowunmap --sync "$COVER_WID" && xdotool windowmap --sync "$COVER_WID" || fail "could not show the cover again"
e2e_wait_settled "$COVER_WID"
awake_while "under a translucent window"
alike_at_once "under a translucent window"
uncover || fail "the cover did not go"

e2e_quit "$strip_pid" "$strip_wid"
pass "quit cleanly"
