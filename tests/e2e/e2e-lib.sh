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
xv_start_server "${E2E_SCREEN:-}"
pass "Xvfb on $DISPLAY"

# Leaks reported at exit come from Qt and fontconfig caches, not from us.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
# A program without a Horaweld.ini beside it keeps its settings in the configuration folder: a private one, so no
# run touches the settings of the user who runs the tests.
export XDG_CONFIG_HOME=$XV_SCRATCH/config

app=$XV_SCRATCH/app
xv_isolated_copy "$binary" "$app"
cp -- "$fixture" "$app/Horaweld.ini"
ini=$app/Horaweld.ini
program=$app/$(basename -- "$binary")

# --- helpers the scripts share ---------------------------------------------------

# e2e_windows PID [TITLE_REGEX]: the ids of the process's viewable windows, one a line.
e2e_windows() { xdotool search --all --onlyvisible --pid "$1" --name "${2:-.*}" 2>/dev/null; }
e2e_count_windows() { e2e_windows "$@" | wc -l; }

# e2e_poll TIMEOUT_MS COMMAND...: runs COMMAND every 20 ms until it succeeds; 1 at the timeout.
e2e_poll() {
  local deadline=$(($(xv_now_ms) + $1))
  shift
  until "$@"; do
    [ "$(xv_now_ms)" -ge "$deadline" ] && return 1
    sleep 0.02
  done
}

# Starts a session bus of our own (xv_private_bus) and exports DBUS_SESSION_BUS_ADDRESS, so the programs started
# from here on use it.
e2e_start_session_bus() {
  xv_private_bus
  export DBUS_SESSION_BUS_ADDRESS=$XV_BUS_ADDRESS
}

# e2e_start PID_VAR WID_VAR [PROGRAM]: starts the program (default $program) and waits for its strip to show the
# title of the first tick.
e2e_start() {
  local -n start_pid=$1 start_wid=$2
  xv_spawn start_pid "${3:-$program}"
  # shellcheck disable=SC2034  # start_wid names the caller's variable
  start_wid=$(xv_find_window "$start_pid" "$XV_TICK_TITLE" 30000) ||
    fail "no window titled Horaweld(n/40) within 30 s (process $(xv_running "$start_pid" && echo running || echo ended))"
  e2e_wait_settled "$start_wid"
}

# e2e_wait_settled WID: a window manager frames and places a new window a moment after it shows, later on a loaded
# machine, and a click meant for the window meanwhile lands on its frame or beside it. Waits (at most 5 s) until the
# window is framed, when a window manager runs, and in the same place on two reads 100 ms apart. Whatever the
# program or the window manager do afterwards, the checks see.
e2e_wait_settled() {
  local deadline=$(($(xv_now_ms) + 5000)) last="" now
  while [ "$(xv_now_ms)" -lt "$deadline" ]; do
    now=$(xv_frame_origin "$1")
    if [ -n "$now" ] && [ "$now" = "$last" ] &&
      { [ "$XV_WM" = none ] || [ -n "$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep '= ')" ]; }; then
      return 0
    fi
    last=$now
    sleep 0.1
  done
}

# e2e_menu_command PID WID KEY: opens the popup menu with a right click on the strip's background, left of the
# first label, waits for the menu to show, and chooses the item with the access key KEY.
# The menu is a window that was not there before the click; counting windows would miss it when another of the
# program's windows (the weekday popup, which closes itself) goes meanwhile.
e2e_menu_command() {
  local pid=$1 wid=$2 key=$3 before
  before=$(e2e_windows "$pid" | sort)
  xdotool mousemove --window "$wid" 2 2 click 3 || fail "xdotool could not click the window"
  new_window() { [ -n "$(comm -13 <(echo "$before") <(e2e_windows "$pid" | sort))" ] || ! xv_running "$pid"; }
  if ! e2e_poll 5000 new_window || ! xv_running "$pid"; then
    fail "a right click on the window background opened no popup menu within 5 s (the program $(xv_running "$pid" && echo "is running" || echo "has ended"))"
  fi
  xdotool key "$key" || fail "xdotool could not press $key"
}

# e2e_quit PID WID: the quit command of the popup menu; the program must end with status 0.
e2e_quit() {
  e2e_menu_command "$1" "$2" q
  xv_wait_exit "$1" 15000 || fail "the program was still running 15 s after q in the popup menu"
  [ "$XV_EXIT_STATUS" -eq 0 ] || fail "the program exited with status $XV_EXIT_STATUS after quitting, expected 0"
}

# e2e_setting_value KEY [FILE]: the value of KEY in the first [Setting] section of FILE (default $ini).
e2e_setting_value() {
  tr '\r' '\n' <"${2:-$ini}" | awk -F= -v key="$1" '
    /^\[/ { if (in_setting) exit; in_setting = (tolower($0) == "[setting]") }
    in_setting && tolower($1) == tolower(key) { sub(/^[^=]*=/, ""); print; exit }'
}

e2e_has_above_state() { xv_net_wm_state "$1" | grep -qx _NET_WM_STATE_ABOVE; }

# e2e_frame_size WID: "width height" of the window's outer frame.
e2e_frame_size() {
  local info w h extents left=0 right=0 top=0 bottom=0
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
  [ -n "$extents" ] && IFS=', ' read -r left right top bottom <<<"$extents"
  echo "$((w + left + right)) $((h + top + bottom))"
}

# e2e_value_boxes WID: the strip's value fields, left to right, one "left right RRGGBB" a line: the inside of
# each bordered label on the pixel row just below its top border (client pixel 7, above the text), with the
# colour it is filled with.
e2e_value_boxes() {
  local shot=$XV_SCRATCH/strip-$$.png
  import -window "$1" "$shot" 2>/dev/null || return 1
  convert "$shot" -crop "x1+0+7" +repage -depth 8 txt:- 2>/dev/null | awk '
    NR == 1 { next }
    {
      split($1, at, ","); x = at[1] + 0
      colour = ""; for (i = 2; i <= NF; i++) if ($i ~ /^#/) { colour = substr($i, 2, 6); break }
      if (NR == 2) background = colour
      if (colour == run_colour && x == last + 1) { last = x; next }
      if (run_colour != "" && run_colour != background && last - first >= 19) print first, last, run_colour
      run_colour = colour; first = x; last = x
    }
    END { if (run_colour != background && last - first >= 19) print first, last, run_colour }'
  rm -f -- "$shot"
}

seconds_since_midnight() {
  local h m s ns
  read -r h m s ns < <(date +'%H %M %S %N')
  echo "$((10#$h * 3600 + 10#$m * 60 + 10#$s)).$ns"
}

# Game day of a clock value (real seconds since midnight plus Adjust): the whole second is rounded first, which
# is why the day turns up to half a second before game midnight.
game_day() {
  awk -v x="$1" 'BEGIN {
    n = int(x + 0.5); n = n - 86400 * int(n / 86400); if (n < 0) n += 86400
    print int(n / 2160) + 1 }'
}

# e2e_check_title_day WID ADJUST: fails unless the title is Horaweld(n/40) with the game day of the present clock
# and that offset. The title may be one tick old, or already show the next day half a second early; a second of
# slack on both sides covers both. Leaves the title in E2E_TITLE.
e2e_check_title_day() {
  local before after low high shown
  before=$(seconds_since_midnight)
  E2E_TITLE=$(xv_window_title "$1")
  after=$(seconds_since_midnight)
  low=$(game_day "$(awk -v t="$before" -v a="$2" 'BEGIN { print t + a - 1 }')")
  high=$(game_day "$(awk -v t="$after" -v a="$2" 'BEGIN { print t + a + 1 }')")
  shown=$(sed -nE 's/^Horaweld\(([0-9]+)\/40\)$/\1/p' <<<"$E2E_TITLE")
  [ -n "$shown" ] || fail "title '$E2E_TITLE' is not Horaweld(n/40)"
  [ "$shown" = "$low" ] || [ "$shown" = "$high" ] ||
    fail "title '$E2E_TITLE' at ${before}s past midnight with Adjust $2; expected day $low or $high"
}
