#!/usr/bin/env bash
# What a covered clock costs under a compositing window manager, whose X server never reports a window covered, on
# a private virtual X server of its own: side by side over one window, a strip covered by an opaque window, a strip
# under a translucent window (which must go on as if seen), a strip in sight, and for reference xclock covered
# and in sight. Then, over 10 s while another window is dragged across the covered strip, the wake-ups of the
# covered strip and of the one in sight.
# Usage: bench/covered.sh <bench build folder> <xfwm4|mutter|kwin>
#   the program is <folder>/horaweld. Environment: BENCH_SECONDS (the window, default 60, at least 30).
# The last line is a summary for bench/run.sh. Exits 0 whether or not a goal is met; non-zero only when a
# measurement failed.
set -uo pipefail

build=${1:?usage: $0 <bench build folder> <xfwm4|mutter|kwin>}
wm=${2:?usage: $0 <bench build folder> <xfwm4|mutter|kwin>}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname -- "$here")
# shellcheck source=../scripts/xvfb-lib.sh
source "$root/scripts/xvfb-lib.sh"
# shellcheck source=measure-lib.sh
source "$here/measure-lib.sh"

window_s=${BENCH_SECONDS:-60}
[[ $window_s =~ ^[0-9]+$ ]] && [ "$window_s" -ge 30 ] || xv_die "BENCH_SECONDS must be a whole number of at least 30"
xv_compositing "$wm" || xv_die "$wm is no compositing window manager"
program=$(realpath -- "$build/horaweld" 2>/dev/null) && [ -x "$program" ] || xv_die "no program at $build/horaweld"
for tool in xclock xlogo xprop python3; do
  command -v "$tool" >/dev/null || xv_die "$tool is not installed (scripts/setup-debian.sh bench installs it)"
done
delivered=$build/Horaweld.ini
[ -f "$delivered" ] || delivered=$root/resources/Horaweld.ini
[ -f "$delivered" ] || xv_die "no delivered Horaweld.ini in $build or resources/"

xv_init
xv_start_server
xv_start_wm "$wm"
xv_selection_owned _NET_WM_CM_S0 || xv_die "$wm runs without its compositor"

# strip NAME TOP: a copy of the program beside the delivered settings, with a lock folder of its own and its
# strip's top edge TOP pixels down the screen; sets STRIP_PID.
strip() {
  local folder=$XV_SCRATCH/$1
  xv_isolated_copy "$program" "$folder"
  cp -- "$delivered" "$folder/Horaweld.ini"
  printf '[Setting]\r\nTop=%d\r\nLeft=0\r\n' $(($2 * 15)) >>"$folder/Horaweld.ini"
  mkdir -m 700 "$folder/runtime"
  xv_spawn STRIP_PID env XDG_RUNTIME_DIR="$folder/runtime" "$folder/horaweld"
  xv_find_window "$STRIP_PID" "$XV_TICK_TITLE" 10000 >/dev/null || xv_die "the strip '$1' showed no Horaweld(n/40) title"
}
# shown_titled NAME: the id of the viewable window titled NAME, once there is one (10 s at most).
shown_titled() {
  local i wid
  for ((i = 0; i < 200; i++)); do
    wid=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] && echo "$wid" && return 0
    sleep 0.05
  done
  return 1
}
xclock_at() {
  xv_spawn XCLOCK_PID xclock -digital -update 1 -title "$1" -geometry "$2"
  shown_titled "$1" >/dev/null || xv_die "xclock showed no window within 10 s"
}

# The opaque cover takes the screen's upper 500 pixels, the translucent one the band from 550 to 760; below that
# everything is in sight.
strip covered 200
covered_pid=$STRIP_PID
strip translucent 600
translucent_pid=$STRIP_PID
strip seen 900
seen_pid=$STRIP_PID
xclock_at clock-covered +900+100
xclock_covered_pid=$XCLOCK_PID
xclock_at clock-seen +900+900
xclock_seen_pid=$XCLOCK_PID
xv_spawn cover_pid xlogo -title cover -geometry 1280x470+0+0
shown_titled cover >/dev/null || xv_die "the covering window did not show"
# The translucent window is made so before it is shown, as a program that asks for it does.
xv_spawn veil_pid xlogo -title veil -geometry 1280x180+0+550
veil=$(shown_titled veil) || xv_die "the translucent window did not show"
xprop -id "$veil" -f _NET_WM_WINDOW_OPACITY 32c -set _NET_WM_WINDOW_OPACITY 2147483648 || xv_die "xprop failed"
xdotool windowunmap --sync "$veil" && xdotool windowmap --sync "$veil" || xv_die "could not show the translucent window again"

names=(covered "under a translucent window" "in sight" "xclock covered" "xclock in sight")
pids=("$covered_pid" "$translucent_pid" "$seen_pid" "$xclock_covered_pid" "$xclock_seen_pid")
# sample SECONDS: every process's wake-ups over the same SECONDS; into rate[] (per second) and cpu[] (% of a core).
declare -a rate cpu
sample() {
  local i w_start w_ms
  local -a n_start c_start n_end c_end
  for i in "${!pids[@]}"; do
    kill -0 "${pids[i]}" 2>/dev/null || xv_die "${names[i]} ended before the window"
    n_start[i]=$(schedstat_ns "${pids[i]}")
    c_start[i]=$(switches "${pids[i]}")
  done
  w_start=$(xv_now_ms)
  "$@"
  for i in "${!pids[@]}"; do
    kill -0 "${pids[i]}" 2>/dev/null || xv_die "${names[i]} ended during the window"
    n_end[i]=$(schedstat_ns "${pids[i]}")
    c_end[i]=$(switches "${pids[i]}")
  done
  w_ms=$(($(xv_now_ms) - w_start))
  for i in "${!pids[@]}"; do
    rate[i]=$(awk -v c=$((c_end[i] - c_start[i])) -v w="$w_ms" 'BEGIN { printf "%.3f", c / w * 1000 }')
    cpu[i]=$(awk -v d=$((n_end[i] - n_start[i])) -v w="$w_ms" 'BEGIN { printf "%.4f", d / 1e6 / w * 100 }')
    printf '  %-28s %7.3f wake-ups per second (%d in %.1f s), %s %% of a core\n' "${names[i]}" "${rate[i]}" \
      $((c_end[i] - c_start[i])) "$(awk -v w="$w_ms" 'BEGIN { print w / 1000 }')" "${cpu[i]}"
  done
}

# The toolkit ages its picture cache 30 s after a window's first picture, once: a start-up chore. The window
# begins after it.
echo "Covered under $wm with its compositor: settling 35 s, then sampling all five over the same ${window_s} s window"
xv_sleep 35
sample xv_sleep "$window_s"
still=("${rate[@]}")

# A drag: a small window moved across the covered strip in steps of 8 pixels, 60 times a second, for 10 s, above
# the cover; each step moves its frame as a drag by the mouse does.
xv_spawn dragged_pid xlogo -title dragged -geometry 200x120+0+150
dragged=$(shown_titled dragged) || xv_die "the dragged window did not show"
drag() {
  python3 - "$dragged" <<'PY'
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
start = time.monotonic()
step = 0
while time.monotonic() - start < 10:
    x = (step * 8) % 2000
    x11.XMoveWindow(display, window, x if x < 1000 else 2000 - x, 150)
    x11.XFlush(display)
    step += 1
    time.sleep(max(0.0, start + step / 60 - time.monotonic()))
PY
}
echo "Another window dragged across the covered strip for 10 s:"
sample drag
dragging=("${rate[@]}")

verdict=$(goal -v w="${still[0]}" 'BEGIN { exit !(w <= 0.05) }')
# As if seen: within a wake-up a second of the strip in sight.
veil_verdict=$(goal -v t="${still[1]}" -v s="${still[2]}" 'BEGIN { exit !(t >= s - 1 && t >= 0.5) }')
echo "  goal: covered under $wm, at most 0.05 wake-ups a second: $verdict (${still[0]}/s)"
echo "  goal: under a translucent window, as if seen: $veil_verdict (${still[1]}/s beside ${still[2]}/s in sight)"
echo "covered under $wm $verdict (${still[0]}/s), translucent over it $veil_verdict (${still[1]}/s), in sight ${still[2]}/s, xclock ${still[3]}/s covered and ${still[4]}/s in sight; during a drag ${dragging[0]}/s covered, ${dragging[2]}/s in sight"
