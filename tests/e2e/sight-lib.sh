# shellcheck shell=bash
# What the checks of a strip out of sight share: its context switches, its picture against a reference strip's
# that is never hidden (both show the same moment with the same settings, so their client areas are alike pixel
# for pixel), and its texts the moment it comes back. The caller sets strip_pid, strip_wid, reference_wid,
# hidden_seconds (how long a quiet spell is counted) and allowed (the context switches it may take).
# Usage: source "$e2e_dir/sight-lib.sh", after e2e-lib.sh.

context_switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'; }

# pixels WID PNG: the window's client area as the screen shows it.
pixels() { import -window "$1" "$2" 2>/dev/null; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# alike_at_once WHAT: within a second the strip's picture is the reference's, taken just before or just after it
# (a text may turn between two pictures).
alike_at_once() {
  local deadline=$(($(xv_now_ms) + 1000)) before=$XV_SCRATCH/before.png strip=$XV_SCRATCH/strip.png after=$XV_SCRATCH/after.png
  while :; do
    if pixels "$reference_wid" "$before" && pixels "$strip_wid" "$strip" && pixels "$reference_wid" "$after" &&
      { same_picture "$strip" "$before" || same_picture "$strip" "$after"; }; then
      pass "$1: the strip shows what the reference shows"
      return 0
    fi
    [ "$(xv_now_ms)" -ge "$deadline" ] && break
  done
  fail "$1: a second on, the strip's picture still differs from the reference's"
}
# quiet_while WHAT: counts the strip's context switches over the hidden time.
quiet_while() {
  local start end
  sleep 1
  start=$(context_switches "$strip_pid")
  xv_sleep "$hidden_seconds"
  end=$(context_switches "$strip_pid")
  [ $((end - start)) -le "$allowed" ] ||
    fail "$1: $((end - start)) context switches in ${hidden_seconds} s, at most $allowed allowed"
  pass "$1: $((end - start)) context switches in ${hidden_seconds} s (at most $allowed)"
}
viewable() { xwininfo -id "$strip_wid" 2>/dev/null | grep -q 'Map State: IsViewable'; }
unmapped() { ! viewable; }
# back_in_sight WHAT COMMAND...: at the start of a real second, COMMAND brings the strip back into sight; before
# the strip's own next tick could come (0.4 s), its picture must be the reference's: the tick ran on the way back.
back_in_sight() {
  local what=$1 started strip=$XV_SCRATCH/strip.png reference=$XV_SCRATCH/reference.png
  shift
  until [ $((10#${EPOCHREALTIME#*.})) -ge 10000 ] && [ $((10#${EPOCHREALTIME#*.})) -lt 60000 ]; do sleep 0.004; done
  started=$(xv_now_ms)
  "$@" || fail "$what: the strip could not be brought back"
  while [ $(($(xv_now_ms) - started)) -lt 400 ]; do
    pixels "$strip_wid" "$strip" && pixels "$reference_wid" "$reference" || continue
    [ $(($(xv_now_ms) - started)) -lt 400 ] || break
    if same_picture "$strip" "$reference"; then
      pass "$what: at once ($(($(xv_now_ms) - started)) ms) the strip shows what the reference shows"
      return 0
    fi
  done
  fail "$what: 0.4 s on, the strip's picture still differs from the reference's"
}
