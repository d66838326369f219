#!/usr/bin/env bash
# End-to-end check that a strip nobody sees costs nothing, under openbox on a private virtual X server: the strip
# is covered by another window, uncovered, minimised and restored. While it cannot be seen its context switches
# stay within 0.05 a second and its title still turns to the next game day on time; each time it comes back, its
# picture is at once that of a second strip that was never hidden (both show the same moment with the same
# settings, so their client areas are alike pixel for pixel). Last, an alert whose moment comes while the strip is
# covered reaches a real notification server (dunst, on a private session bus) on time.
# Usage: e2e_unseen.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

for tool in xlogo compare import xwininfo dbus-daemon dbus-monitor dunst python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-debian.sh test installs it)"
done
xv_start_wm still
pass "openbox manages the screen"

hidden_seconds=${E2E_UNSEEN_SECONDS:-40}
# The goal: at most 0.05 context switches a second while hidden, all threads together.
allowed=$(awk -v s="$hidden_seconds" 'BEGIN { print int(s * 0.05) }')

# An offset that brings the next game day a known number of seconds from now: the title must turn then, while the
# strip is covered; the context switches are counted after that. By then the toolkit's one start-up chore that
# waits half a minute (its picture cache, which holds the window icon, is aged 30 s after the first picture) is
# done.
# The title's day turns where the clock value plus a half second reaches a multiple of 2160. The offset's fraction
# is .485: then the game minutes turn at the start and in the middle of real seconds (each shows 15 ms early), so
# from the start of a second nothing turns for almost half a second.
now=$(seconds_since_midnight)
read -r adjust turn_at < <(awk -v t="$now" 'BEGIN {
  a = -(t + 35.5); a -= 2160 * int(a / 2160); if (a < 0) a += 2160
  b = int(a) + 0.485
  printf "%.3f %.3f\n", b, t + 35 + a - b }')
turn_in=$(awk -v t="$now" -v at="$turn_at" 'BEGIN { printf "%d", at - t + 1 }')
# with_setting KEY VALUE: the settings file with that [Setting] line replaced (the fixture has every key used here).
with_setting() { sed "s/^$1=[^\r]*\r\$/$1=$2\r/"; }
with_setting Adjust "$adjust" <"$fixture" | with_setting Top 3000 | with_setting Left 4500 >"$ini"

# The reference: a second copy of the program with its own lock folder and settings, lower down, never covered.
reference_app=$XV_SCRATCH/reference
xv_isolated_copy "$binary" "$reference_app"
with_setting Adjust "$adjust" <"$fixture" | with_setting Top 12000 | with_setting Left 4500 >"$reference_app/Horaweld.ini"
mkdir -m 700 "$XV_SCRATCH/runtime-reference"

e2e_start strip_pid strip_wid
xv_spawn reference_pid env XDG_RUNTIME_DIR="$XV_SCRATCH/runtime-reference" "$reference_app/$(basename -- "$binary")"
reference_wid=$(xv_find_window "$reference_pid" "$XV_TICK_TITLE" 30000) || fail "the reference strip did not show"
pass "two strips up, Adjust $adjust: the next game day comes in ${turn_in} s"

# shellcheck source=sight-lib.sh
source "$e2e_dir/sight-lib.sh"
uncover() { kill -TERM "$cover_pid" && e2e_poll 1000 viewable; }
restore() { xdotool windowactivate "$strip_wid" && e2e_poll 1000 viewable; }

alike_at_once "both in sight"

# --- covered ------------------------------------------------------------------------
xv_spawn cover_pid xlogo -geometry 1280x560+0+0
# xlogo names no process on its window; it is the only one of its name.
cover_shown() { xdotool search --onlyvisible --name '^xlogo$' >/dev/null 2>&1; }
e2e_poll 10000 cover_shown || fail "the covering window did not show"
title_before=$(xv_window_title "$strip_wid")
changed_title() { [ "$(xv_window_title "$strip_wid")" != "$title_before" ]; }
e2e_poll $(((turn_in + 2) * 1000)) changed_title || fail "the covered strip's title stayed '$title_before'"
# Across real midnight the seconds start again from 0.
late=$(awk -v t="$(seconds_since_midnight)" -v at="$turn_at" \
  'BEGIN { l = t - at; while (l > 43200) l -= 86400; while (l <= -43200) l += 86400; printf "%.2f", l }')
awk -v l="$late" 'BEGIN { exit !(l > -0.6 && l < 0.6) }' ||
  fail "the covered strip's title turned $late s away from the game day's start"
e2e_check_title_day "$strip_wid" "$adjust"
pass "covered, the title turned to '$E2E_TITLE' on time ($late s)"
quiet_while "covered"
back_in_sight "uncovered" uncover

# --- minimised ----------------------------------------------------------------------
xdotool windowminimize "$strip_wid" || fail "xdotool could not minimise the strip"
e2e_poll 5000 unmapped || fail "the minimised strip is still mapped"
quiet_while "minimised"
back_in_sight "restored" restore

e2e_quit "$strip_pid" "$strip_wid"
pass "quit cleanly"

# --- an alert while covered -----------------------------------------------------------------------------
# A gate that opens 25 s from now is watched with no lead: its notice is due at the opening.
kill -TERM "$reference_pid"
e2e_start_session_bus
mkdir -p "$XV_SCRATCH/dunst-config"
xv_spawn dunst_pid env XDG_CONFIG_HOME="$XV_SCRATCH/dunst-config" dunst
has_notices() {
  dbus-send --session --print-reply --reply-timeout=1000 --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}
e2e_poll 10000 has_notices || fail "dunst did not take the notification service within 10 s"
heard=$XV_SCRATCH/bus.log
xv_spawn monitor_pid sh -c "exec dbus-monitor --session \"interface='org.freedesktop.Notifications'\" >'$heard'"
e2e_poll 5000 test -s "$heard" || fail "dbus-monitor did not start listening within 5 s"
{ read -r adjust; read -r name; read -r opens; read -r _; } < <(python3 "$e2e_dir/alert_moment.py" "$ini" 25) ||
  fail "could not work out the clock offset"
# The opening half a second after a whole second of the computer's clock: a notice that waited for a tick of the
# whole seconds would come half a second late, one on its own moment within the check's limit of a quarter second
# (its delivery under the load of a full test run included).
adjust=$(awk -v a="$adjust" 'BEGIN { printf "%.2f", (a - int(a) < 0 ? int(a) - 1 : int(a)) + 0.5 }')
# The opening, on the clock the bus stamps its messages with: where the clock value reaches game 18:00.
due=$(awk -v e="$EPOCHREALTIME" -v t="$(seconds_since_midnight)" -v a="$adjust" 'BEGIN {
  ahead = 1620 - (t + a); ahead -= 2160 * int(ahead / 2160); if (ahead < 0) ahead += 2160
  printf "%.3f", e + ahead }')
with_setting Adjust "$adjust" <"$fixture" | with_setting Top 3000 | with_setting Left 4500 >"$ini"
printf '[Alert]\r\nLead=0\r\n' >>"$ini"
python3 - "$ini" "$name" <<'PY' || fail "could not add the watched name to $ini"
import sys
with open(sys.argv[1], "ab") as f:
    f.write(('Watch1="%s"\r\n' % sys.argv[2]).encode("cp932"))
PY
e2e_start strip_pid strip_wid
xv_spawn cover_pid xlogo -geometry 1280x560+0+0
e2e_poll 10000 cover_shown || fail "the covering window did not show"
pass "covered, watching $name, which opens at $opens"
notified() { grep -q 'member=Notify' "$heard"; }
e2e_poll 40000 notified || fail "no notice reached the server within 40 s"
# dbus-monitor stamps each message: "method call time=<seconds since the epoch> sender=...".
arrived=$(grep -m 1 'member=Notify' "$heard" | sed -n 's/.* time=\([0-9.]*\) .*/\1/p')
[ -n "$arrived" ] || fail "the notice's message carries no time stamp"
late=$(awk -v a="$arrived" -v d="$due" 'BEGIN { printf "%.3f", a - d }')
awk -v l="$late" 'BEGIN { exit !(l >= -0.05 && l <= 0.25) }' ||
  fail "the notice reached the server $late s from the opening, beyond 0.25 s"
pass "the covered strip's notice for $name reached the server $late s from its moment"
kill -TERM "$cover_pid"
e2e_quit "$strip_pid" "$strip_wid"
pass "quit cleanly"
