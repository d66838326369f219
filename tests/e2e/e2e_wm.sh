#!/usr/bin/env bash
# End-to-end checks of placement, stacking, snapping and the fade under one window manager (or none) on a private
# 1600x900 virtual X server. Each group starts the program afresh; every check of the group runs, and the group
# fails when one of them does. The last line names each check with ok or FAIL, for the matrix of all window
# managers.
#   drag   title-bar drags dropped near each edge and off the right one, a drop in the middle, a move by a program;
#          the place stored at the quit and found again at the next start
#   place  a place stored near the right and bottom edges restored against the frame; every window the menu opens
#          with its whole frame in the work area while the strip stands in the top-left corner; Qt's own dialog
#          in Japanese
#   dpi192 at 192 dpi the timetable, taller than the screen, and the strip, wider than it, keep their title bars
#          on the screen
#   stack  the stored stay-on-top, the weekday popup above everything and out of the taskbar and the pager, the
#          timetable owned by the strip, the version window out of the taskbar
#   fade   the weekday popup's opacity steps in its fifth second, as the property and (under a compositor) on the
#          screen
#   back   a second start while the strip is minimised, or covered by a window that has the focus: the second copy
#          ends at once with status 0 and writes nothing, the strip is shown again (mapped, not hidden), raised and
#          given the focus
# With "top-panel", a dock window of our own reserves the top 32 pixels (as GNOME's top bar does): the work area
# starts below it, and every edge of it is where the strip must snap.
# Usage: e2e_wm.sh <horaweld binary> <tests/e2e folder> <window manager|none> <group> [top-panel]
set -uo pipefail

usage="usage: $0 <horaweld binary> <tests/e2e folder> <window manager|none> <group> [top-panel]"
wm=${3:?$usage}
group=${4:?$usage}
panel=${5:-}
E2E_SCREEN=1600x900
# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$1" "$2"
xv_start_wm "$wm"
pass "$wm manages $DISPLAY"
PANEL_HEIGHT=32
# The name of the run in its messages and the matrix line.
label=$wm
case $panel in
  "") ;;
  top-panel)
    [ "$wm" != none ] || fail "without a window manager nothing keeps windows off a panel"
    xv_spawn panel_pid python3 "$e2e_dir/top_panel.py" "$PANEL_HEIGHT"
    panel_reserved() { [ "$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA(CARDINAL) = [0-9]*, *\([0-9]*\),.*/\1/p')" = "$PANEL_HEIGHT" ]; }
    e2e_poll 10000 panel_reserved || fail "the work area did not start below the top panel within 10 s: $(xprop -root _NET_WORKAREA)"
    pass "a top panel reserves the top $PANEL_HEIGHT pixels"
    label="$wm+panel"
    ;;
  *) fail "unknown option '$panel' ($usage)" ;;
esac

SCREEN_W=1600
SCREEN_H=900
TWIPS=15
TIMETABLE_TITLE='^ムーンゲートリスト - '
POPUP_TITLE='^曜日効果$'
ABOUT_TITLE='^Version info\. of Horaweld$'

# --- the record of the group's checks ------------------------------------------------
RESULTS=()
FAILED=0
WHY=0
# check ID TEXT COMMAND...: runs one check; the command prints why it failed on stderr (through why). The check
# fails when the command fails or said why at any point: a condition whose "|| why" is not the command's last
# step still counts.
check() {
  local id=$1 text=$2 status
  shift 2
  WHY=0
  "$@"
  status=$?
  if [ "$status" -eq 0 ] && [ "$WHY" -eq 0 ]; then
    pass "[$label $group] $id: $text"
    RESULTS+=("$id=ok")
  else
    xv_log "FAIL: [$label $group] $id: $text"
    RESULTS+=("$id=FAIL")
    FAILED=1
  fi
}
# skip ID WHY: a check that means nothing under this window manager.
skip() {
  echo "skip: [$label $group] $1: $2"
  RESULTS+=("$1=skip")
}
finish() {
  echo "matrix $label $group: ${RESULTS[*]}"
  if [ "$FAILED" -ne 0 ] && [ -s "$XV_SCRATCH/spawn.log" ]; then
    xv_log "--- program output ---"
    tail -n 30 "$XV_SCRATCH/spawn.log" >&2
  fi
  exit "$FAILED"
}
# why TEXT: a condition of the running check failed; never in a command substitution, whose shell would forget it.
why() {
  WHY=1
  xv_log "  $*"
  return 1
}
# A step the group cannot go on without: the matrix line still names what ran.
fail() {
  xv_log "FAIL: [$label $group] $*"
  RESULTS+=("aborted=FAIL")
  FAILED=1
  finish
}

# --- geometry as the X server reports it ------------------------------------------------
# frame_rect WID: "x y width height" of the window's outer frame.
frame_rect() {
  local origin size
  origin=$(xv_frame_origin "$1") || return 1
  size=$(e2e_frame_size "$1") || return 1
  echo "$origin $size"
}
# The work area the window manager publishes: "x y width height"; the whole screen without one.
work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA(CARDINAL) = //p' | tr -d ' ' |
    cut -d, -f1-4 | tr ',' ' ')
  echo "${area:-0 0 $SCREEN_W $SCREEN_H}"
}
# inside_work_area WHAT WID: the whole frame, title bar included, lies in the work area.
inside_work_area() {
  local x y w h ax ay aw ah
  read -r x y w h < <(frame_rect "$2") || why "$1: cannot read its frame"
  read -r ax ay aw ah < <(work_area)
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ] ||
    why "$1: frame ${w}x${h} at ($x $y), the work area is ${aw}x${ah} at ($ax $ay)"
}
# wait_frame_at WID "X Y" [MS]: waits for the frame to stand there (default 3 s).
wait_frame_at() {
  local deadline=$(($(xv_now_ms) + ${3:-3000}))
  until [ "$(xv_frame_origin "$1")" = "$2" ]; do
    [ "$(xv_now_ms)" -ge "$deadline" ] && return 1
    sleep 0.02
  done
}
extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ' '; }
# stacking_index WID: the window's place in _NET_CLIENT_LIST_STACKING, bottom first; empty when not listed.
stacking_index() {
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/^[^#]*# //' | tr -d ' ' | tr ',' '\n' |
    grep -nix "$(printf '0x%x' "$1")" | cut -d: -f1
}
# above_in_stacking UPPER LOWER WHAT: UPPER is stacked above LOWER.
above_in_stacking() {
  local upper lower
  upper=$(stacking_index "$1")
  lower=$(stacking_index "$2")
  [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ] ||
    why "$3: stacking places ${upper:-nothing} over ${lower:-nothing} (bottom first)"
}
has_state() { xv_net_wm_state "$1" | grep -qx "$2"; }
# wait_state WID ATOM WHAT: the window carries the state within 2 s.
wait_state() {
  local deadline=$(($(xv_now_ms) + 2000))
  until has_state "$1" "$2"; do
    if [ "$(xv_now_ms)" -ge "$deadline" ]; then
      why "$3: _NET_WM_STATE is '$(xv_net_wm_state "$1" | tr '\n' ' ')', no $2"
      return 1
    fi
    sleep 0.02
  done
}
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p'; }

# --- driving the program ---------------------------------------------------------------
# set_setting KEY VALUE: writes KEY=VALUE into [Setting] of the settings file, keeping its CRLF line ends.
set_setting() {
  sed -i "s/^$1=[^\r]*\r\$/$1=$2\r/" "$ini"
  [ "$(e2e_setting_value "$1")" = "$2" ] || fail "could not set $1=$2 in the settings file"
}
start() { e2e_start pid wid; }
menu() { e2e_menu_command "$pid" "$wid" "$1"; }
find_window() { xv_find_window "$pid" "$1" 10000; }
# press WID KEY: the key, sent to the window once it has the focus. Without a window manager nothing activates
# windows, so the focus is set directly.
press() {
  if [ "$wm" = none ]; then
    xdotool windowfocus --sync "$1" key "$2"
  else
    xdotool windowactivate --sync "$1" key "$2"
  fi
}
quit() { e2e_quit "$pid" "$wid"; }
# drag_to WID X Y [hold]: an interactive move as a user makes it: the button pressed on the title bar, the pointer
# moved there in steps, held a moment, released (unless "hold"). X Y is where the frame's top-left corner is to
# land; window managers with a drag threshold or edge resistance drop it a little elsewhere.
drag_to() {
  local wid=$1 tx=$2 ty=$3 hold=${4:-} fx fy top="" sx sy i steps=15 deadline now last=""
  DROPPED_AT=""
  # A window manager grabs the title bar once it has framed the window and settled its place; a press before
  # that goes to the window itself and moves nothing. Framed: it says how thick the frame is.
  deadline=$(($(xv_now_ms) + 5000))
  until [ -n "$top" ] && [ "$top" -gt 0 ] && [ -n "$last" ] && [ "$(xv_frame_origin "$wid")" = "$last" ]; do
    [ "$(xv_now_ms)" -ge "$deadline" ] && break
    last=$(xv_frame_origin "$wid")
    IFS=, read -r _ _ top _ <<<"$(extents "$wid")"
    sleep 0.1
  done
  read -r fx fy < <(xv_frame_origin "$wid")
  sx=$((fx + 150))
  sy=$((fy + ${top:-0} / 2))
  xdotool mousemove "$sx" "$sy" sleep 0.1 mousedown 1 sleep 0.1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove $((sx + (tx - fx) * i / steps)) $((sy + (ty - fy) * i / steps)) sleep 0.03
  done
  # The window manager follows the pointer as it gets to it, later on a loaded machine: the frame has come to
  # rest once two reads 100 ms apart agree and it has left its place (at most 3 s).
  deadline=$(($(xv_now_ms) + 3000))
  last=""
  while :; do
    sleep 0.1
    now=$(xv_frame_origin "$wid")
    [ "$now" = "$last" ] && [ "$now" != "$fx $fy" ] && break
    [ "$(xv_now_ms)" -ge "$deadline" ] && break
    last=$now
  done
  # Where the frame is as the button comes up, before the program can have answered the release.
  DROPPED_AT=$now
  [ "$hold" = hold ] || xdotool mouseup 1
}
twips() { echo $(($1 * TWIPS)); }

# --- drag ------------------------------------------------------------------------------
# dropped EDGE X Y: drags the frame towards X Y and drops it. Where the window manager dropped it (read at the
# release, before the move counts as over) must lie in the zone of that edge of the work area; once the move has
# ended the frame must stand on that edge. A drop in the middle must land where it was aimed, give or take a window
# manager's drag threshold, and stay there.
dropped() {
  local edge=$1 x y want="" zone=100 before
  before=$(xv_frame_origin "$wid")
  drag_to "$wid" "$2" "$3"
  read -r x y <<<"$DROPPED_AT"
  [ -n "$x" ] && [ -n "$y" ] || why "$edge: cannot read the frame's place at the release" || return 1
  case $edge in
    left) [ "$x" -gt "$ax" ] && [ "$x" -lt $((ax + zone)) ] && want="$ax $y" ;;
    top) [ "$y" -gt "$ay" ] && [ "$y" -lt $((ay + zone)) ] && want="$x $ay" ;;
    right)
      [ $((x + w)) -gt $((ax + aw)) ] && want="$((ax + aw - w)) $y"
      # icewm's edge resistance may stop the frame at the edge however far the pointer goes: it must stay there.
      if [ $((x + w)) -eq $((ax + aw)) ]; then
        echo "note: [$label $group] the window manager held the frame at the right edge"
        want="$x $y"
      fi
      ;;
    bottom) [ $((y + h)) -lt $((ay + ah)) ] && [ $((y + h)) -gt $((ay + ah - zone)) ] && want="$x $((ay + ah - h))" ;;
    middle)
      [ "$x $y" != "$before" ] || why "middle: the drag towards ($2 $3) left the frame at ($x $y), where it was" ||
        return 1
      [ $((x - $2)) -ge -30 ] && [ $((x - $2)) -le 30 ] && [ $((y - $3)) -ge -30 ] && [ $((y - $3)) -le 30 ] &&
        want="$x $y"
      ;;
  esac
  [ -n "$want" ] || why "$edge: the drag towards ($2 $3) dropped the frame at ($x $y), not where this check needs it" ||
    return 1
  if [ "$edge" = middle ]; then
    sleep 1
    [ "$(xv_frame_origin "$wid")" = "$want" ] || why "middle: dropped at ($want), the frame went on to ($(xv_frame_origin "$wid"))"
  else
    wait_frame_at "$wid" "$want" 3000 || why "$edge: dropped at ($x $y), the frame is at ($(xv_frame_origin "$wid")), expected ($want)"
  fi
}
# held_in_zone: dragged into the left edge's zone and held there, the window stays under the pointer; released, it
# snaps.
held_in_zone() {
  local x y
  drag_to "$wid" $((ax + 45)) 500 hold
  sleep 1
  read -r x y < <(xv_frame_origin "$wid")
  xdotool mouseup 1
  [ -n "$x" ] && [ "$x" -gt "$ax" ] && [ "$x" -lt $((ax + 100)) ] ||
    why "held 45 px from the left, the frame was at ($x $y) before the release" || return 1
  wait_frame_at "$wid" "$ax $y" 3000 || why "released at ($x $y), the frame is at ($(xv_frame_origin "$wid")), expected ($ax $y)"
}
stored_place_is() {
  local left top
  left=$(e2e_setting_value Left)
  top=$(e2e_setting_value Top)
  [ "$left" = "$(twips "$1")" ] && [ "$top" = "$(twips "$2")" ] ||
    why "the frame was at ($1 $2) at the quit; stored Left=$left Top=$top, expected $(twips "$1") and $(twips "$2")"
}
group_drag() {
  start
  local w="" h ax ay aw ah
  read -r _ _ w h < <(frame_rect "$wid")
  [ -n "$h" ] || fail "cannot read the strip's frame"
  read -r ax ay aw ah < <(work_area)
  if [ "$wm" != none ]; then
    # Each drag starts away from the edge it goes to: some window managers hold a frame at an edge it is
    # dragged off until the pointer has gone further than these drops go.
    check drag-middle "drop in the middle stays" dropped middle 500 400
    check drag-left "drop 45 px from the left snaps" dropped left $((ax + 45)) 300
    check drag-top "drop 48 px from the top snaps" dropped top 400 $((ay + 48))
    check drag-held "held in the left zone, snapped only at the release" held_in_zone
    check drag-right "drop 523 px off the right comes back" dropped right $((ax + aw + 523 - w)) 400
    check drag-bottom "drop 43 px above the bottom snaps" dropped bottom 600 $((ay + ah - 43 - h))
  else
    skip drag-edges "no window manager, no title bar to drag"
    xdotool windowmove "$wid" 500 400
    sleep 1
  fi
  # Quit where the last move left the frame.
  local x="" y
  read -r x y < <(xv_frame_origin "$wid")
  [ -n "$x" ] || fail "cannot read the strip's place before the quit"
  quit
  check stored-place "the stored place is where the frame was" stored_place_is "$x" "$y"
  start
  reopened() { wait_frame_at "$wid" "$x $y" 3000 || why "stored at ($x $y), the frame opened at ($(xv_frame_origin "$wid"))"; }
  check reopen "the next start opens there" reopened
  moved_by_program() {
    local x="" y
    xdotool windowmove "$wid" $((ax + 40)) 500
    sleep 1
    read -r x y < <(xv_frame_origin "$wid")
    [ -n "$x" ] && [ "$x" -eq "$ax" ] && [ "$y" -gt 100 ] ||
      why "moved to ($((ax + 40)) 500) by a program, the frame went to ($x $y)"
  }
  check program-move "a move by a program snaps" moved_by_program
  quit
}

# --- place -----------------------------------------------------------------------------
# on_screen_after KEY TITLE WHAT CLOSE: the menu command KEY opens a window titled TITLE whose frame is in the work
# area; CLOSE (a key, or "leave") closes it.
on_screen_after() {
  menu "$1"
  local other
  other=$(find_window "$2") || why "$3: the access key $1 showed no window titled $2" || return 1
  # Placed once the window manager has framed it.
  sleep 0.5
  local result=0
  inside_work_area "$3" "$other" || result=1
  [ "$4" = leave ] || press "$other" "$4" 2>/dev/null
  e2e_poll 3000 gone "$2" || [ "$4" = leave ] || why "$3: $4 did not close it" || result=1
  return "$result"
}
gone() { [ -z "$(e2e_windows "$pid" "$1")" ]; }
group_place() {
  # Far into the right and bottom edge zones: restored against the frame, the window sits on both edges.
  set_setting Left "$(twips 1300)"
  set_setting Top "$(twips 800)"
  start
  corner() {
    local x y w h ax ay aw ah want
    read -r ax ay aw ah < <(work_area)
    read -r _ _ w h < <(frame_rect "$wid")
    want="$((SCREEN_W - w)) $((ay + ah - h))"
    wait_frame_at "$wid" "$want" 3000 ||
      why "restored at (1300 800), the frame ${w}x${h} is at ($(xv_frame_origin "$wid")), expected ($want)"
  }
  check restore-corner "a place near the right and bottom is restored against the frame" corner
  quit

  set_setting Left 0
  set_setting Top 0
  start
  check colour-on-screen "the colour dialog is on the work area" on_screen_after f "$ANY_COLOUR_DIALOG" "the colour dialog" Escape
  check about-on-screen "the version window is on the work area" on_screen_after v "$ABOUT_TITLE" "the version window" Escape
  titled_dialog() {
    menu b
    local dialog title
    dialog=$(find_window "$ANY_COLOUR_DIALOG") || why "the access key b showed no colour dialog" || return 1
    title=$(xv_window_title "$dialog")
    press "$dialog" Escape
    e2e_poll 3000 gone "$ANY_COLOUR_DIALOG" || why "Esc did not close the colour dialog" || return 1
    [ "$title" = 背景色の設定 ] || why "the background colour's dialog is titled '$title'"
  }
  check colour-title "the colour dialog is titled by its command" titled_dialog
  # These two stay open: a window manager may put either over the strip's corner the menu is opened from (kwin
  # puts the timetable in the top-left corner at times), so they come last, and the program ends as the session's
  # end would end it.
  check popup-on-screen "the weekday popup is on the work area" on_screen_after w "$POPUP_TITLE" "the weekday popup" leave
  check timetable-on-screen "the timetable is on the work area" on_screen_after m "$TIMETABLE_TITLE" "the timetable" leave
  kill -TERM "$pid"
  xv_wait_exit "$pid" 15000 || fail "the program was still running 15 s after SIGTERM"
}

# At 192 dpi Qt places windows in device-independent pixels, two screen pixels each: a frame whose border is an odd
# number of pixels wide cannot start on the screen's first pixel, only one off it.
within_a_pixel() { [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }
group_dpi192() {
  export QT_FONT_DPI=192
  start
  local w
  read -r _ _ w _ < <(frame_rect "$wid")
  wide_strip() {
    local x
    [ "$w" -gt "$SCREEN_W" ] || why "at 192 dpi the strip is only $w px wide, no wider than the screen" || return 1
    sleep 1
    read -r x _ < <(xv_frame_origin "$wid")
    within_a_pixel "$x" 0 || why "the strip, ${w} px wide, has its frame at x=$x"
  }
  # icewm keeps the client area of a window larger than the screen on the screen, and with it the frame's border
  # and title bar off it; it refuses every request that would move such a window further in.
  if [ "$wm" = icewm ]; then
    skip wide-strip "icewm keeps a wider window's client area, not its frame, on the screen"
  else
    check wide-strip "the strip, wider than the screen, starts at its left edge" wide_strip
  fi
  tall_timetable() {
    menu m
    local list x y lw lh ax ay ah deadline
    list=$(find_window "$TIMETABLE_TITLE") || why "no timetable" || return 1
    read -r ax ay _ ah < <(work_area)
    deadline=$(($(xv_now_ms) + 2000))
    while :; do
      read -r x y lw lh < <(frame_rect "$list")
      within_a_pixel "$y" "$ay" && [ "$x" -ge "$((ax - 1))" ] && break
      if [ "$(xv_now_ms)" -ge "$deadline" ]; then
        why "the timetable, ${lw}x${lh}, has its frame at ($x $y); its title bar belongs at the top of the work area ($ay)"
        return 1
      fi
      sleep 0.05
    done
    [ "$lh" -gt "$ah" ] || why "at 192 dpi the timetable is only $lh px tall, no taller than the work area"
  }
  if [ "$wm" = icewm ]; then
    skip tall-timetable "icewm keeps a taller window's client area, not its title bar, on the screen"
  else
    check tall-timetable "the timetable, taller than the work area, has its title bar at the top" tall_timetable
  fi
  # The timetable may cover the strip's corner the menu is opened from; the program ends as the session's end
  # would end it.
  kill -TERM "$pid"
  xv_wait_exit "$pid" 15000 || fail "the program was still running 15 s after SIGTERM"
}

# --- stack -----------------------------------------------------------------------------
group_stack() {
  # The strip not on top, as the fixture has it: the popup's own state must put it above.
  start
  menu m
  local list popup about
  list=$(find_window "$TIMETABLE_TITLE") || fail "no timetable window after the access key m"
  # The keeper says the owner again once the window is mapped, so under load it may land a moment after the map.
  owned() {
    local deadline=$(($(xv_now_ms) + 3000))
    until [ "$(($(transient_for "$list")))" -eq "$wid" ]; do
      if [ "$(xv_now_ms)" -ge "$deadline" ]; then
        why "the timetable is transient for '$(transient_for "$list")'"
        return 1
      fi
      sleep 0.05
    done
  }
  check timetable-owned "the timetable is owned by the strip" owned
  if [ "$wm" != none ]; then
    strip_clicked() {
      xdotool mousemove --window "$wid" 2 2 click 1
      sleep 0.5
      above_in_stacking "$list" "$wid" "after a click on the strip, the timetable"
    }
    check strip-click "a click on the strip leaves the timetable above it" strip_clicked
  else
    skip strip-click "no window manager, no stacking order it keeps"
  fi
  menu w
  popup=$(find_window "$POPUP_TITLE") || fail "no weekday popup after the access key w"
  check popup-above "the weekday popup is in the above state" wait_state "$popup" _NET_WM_STATE_ABOVE "the weekday popup"
  check popup-skip-taskbar "the weekday popup is out of the taskbar" wait_state "$popup" _NET_WM_STATE_SKIP_TASKBAR "the weekday popup"
  check popup-skip-pager "the weekday popup is out of the pager" wait_state "$popup" _NET_WM_STATE_SKIP_PAGER "the weekday popup"
  if [ "$wm" != none ]; then
    timetable_clicked() {
      xdotool mousemove --window "$list" 30 30 click 1
      sleep 0.5
      above_in_stacking "$popup" "$list" "after a click on the timetable, the weekday popup"
    }
    check timetable-click "a click on the timetable leaves the popup above it" timetable_clicked
  else
    skip timetable-click "no window manager, no stacking order it keeps"
  fi
  e2e_poll 8000 gone "$POPUP_TITLE" || fail "the weekday popup did not close itself"
  menu v
  about=$(find_window "$ABOUT_TITLE") || fail "no version window after the access key v"
  check about-skip-taskbar "the version window is out of the taskbar" wait_state "$about" _NET_WM_STATE_SKIP_TASKBAR "the version window"
  press "$about" Escape
  e2e_poll 3000 gone "$ABOUT_TITLE" || fail "Esc did not close the version window"
  quit
  set_setting AlwaysOnTop 1
  start
  check start-above "the stored stay-on-top holds from the start" wait_state "$wid" _NET_WM_STATE_ABOVE "the strip"
  quit
}

# --- fade ------------------------------------------------------------------------------
group_fade() {
  start
  local popup asked opened samples=$XV_SCRATCH/opacity.txt
  # The times count from before the menu is opened: the popup cannot come, nor start its fade, earlier. From the
  # moment the script finds the popup they would not do: on a loaded machine, or under a window manager that
  # maps windows late, that moment comes a few hundred milliseconds after the popup's clock started.
  asked=$(xv_now_ms)
  menu w
  popup=$(find_window "$POPUP_TITLE") || fail "no weekday popup after the access key w"
  # The opacity property, sampled until the popup goes: milliseconds since the menu was opened, and the value.
  : >"$samples"
  while [ -n "$(e2e_windows "$pid" "$POPUP_TITLE")" ] && [ $(($(xv_now_ms) - asked)) -lt 10000 ]; do
    echo "$(($(xv_now_ms) - asked)) $(xprop -id "$popup" _NET_WM_WINDOW_OPACITY 2>/dev/null |
      sed -n 's/^_NET_WM_WINDOW_OPACITY(CARDINAL) = //p')" >>"$samples"
    sleep 0.005
  done
  fade_steps() {
    local steps early last
    # Steps strictly between invisible and opaque.
    steps=$(awk '$2 != "" && $2 > 0 && $2 < 4294967295 { print $2 }' "$samples" | sort -u | wc -l)
    early=$(awk '$1 < 3800 && $2 != "" && $2 < 4294967295' "$samples" | wc -l)
    last=$(tail -n 1 "$samples" | cut -d' ' -f1)
    [ "$early" -eq 0 ] || why "the popup was translucent $early times before 3.8 s, from ms and value: $(awk '$1 < 3800 && $2 != "" && $2 < 4294967295' "$samples" | head -n 3 | tr '\n' ';')"
    [ "$steps" -ge 3 ] ||
      why "$steps intermediate opacities in $(wc -l <"$samples") samples of the property; the last ones: $(tail -n 5 "$samples" | tr '\n' ';')"
    [ -z "$(e2e_windows "$pid" "$POPUP_TITLE")" ] || why "the popup was still there after ${last:-0} ms"
  }
  check fade-property "the popup's opacity property steps through the fade" fade_steps
  quit
  if xv_compositing "$XV_WM"; then
    start
    menu w
    popup=$(find_window "$POPUP_TITLE") || fail "no weekday popup after the access key w"
    opened=$(xv_now_ms)
    local x y w h pixels=$XV_SCRATCH/pixels.txt
    read -r x y w h < <(frame_rect "$popup")
    : >"$pixels"
    # A pixel of the popup's background, near its bottom-left corner where no text is, as the compositor shows it.
    while [ $(($(xv_now_ms) - opened)) -lt 6000 ]; do
      echo "$(($(xv_now_ms) - opened)) $(import -window root -crop "1x1+$((x + 2))+$((y + h - 3))" -depth 8 txt:- 2>/dev/null |
        sed -n '2s/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p')" >>"$pixels"
    done
    on_screen_steps() {
      local opaque clear steps
      opaque=$(awk '$1 > 500 && $1 < 3500 { print $2 }' "$pixels" | sort | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')
      clear=$(tail -n 1 "$pixels" | cut -d' ' -f2)
      steps=$(awk -v o="$opaque" -v c="$clear" '$1 >= 3900 && $1 <= 5200 && $2 != "" && $2 != o && $2 != c { print $2 }' \
        "$pixels" | sort -u | wc -l)
      [ -n "$opaque" ] && [ "$opaque" != "$clear" ] || why "the popup's pixel ($opaque) does not differ from what is behind it ($clear)"
      [ "$steps" -ge 3 ] ||
        why "$steps colours between the popup's ($opaque) and the background's ($clear) on the screen in the fifth second"
    }
    check fade-screen "the fade shows on the screen" on_screen_steps
    quit
  else
    skip fade-screen "no compositor, so no opacity on the screen"
  fi
}

# --- back: a second start brings the running strip back ---------------------------------
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: *//p'; }
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \([0-9a-fx]*\).*/\1/p'; }
# second_start: a second copy ends at once with status 0 and leaves the settings file byte for byte as it was.
second_start() {
  local second before
  before=$(sha256sum <"$ini")
  xv_spawn second "$program"
  xv_wait_exit "$second" 5000 || why "a second copy was still running after 5 s"
  [ "${XV_EXIT_STATUS:-1}" -eq 0 ] || why "the second copy ended with status $XV_EXIT_STATUS"
  [ "$(sha256sum <"$ini")" = "$before" ] || why "the second copy changed Horaweld.ini"
}
# shown_again WHAT: the strip mapped and not hidden, within 5 s.
shown_again() {
  back() { [ "$(map_state "$wid")" = IsViewable ] && ! has_state "$wid" _NET_WM_STATE_HIDDEN; }
  e2e_poll 5000 back ||
    why "$1: map state '$(map_state "$wid")', _NET_WM_STATE '$(xv_net_wm_state "$wid" | tr '\n' ' ')'"
}
focused() { [ "$(($(active_window)))" -eq "$wid" ]; }
has_focus() { e2e_poll 5000 focused || why "$1: the active window is $(active_window), not the strip ($(printf 0x%x "$wid"))"; }
group_back() {
  start
  case $wm in
    none)
      # Without a window manager nothing minimises a window, stacks the windows or keeps a focus.
      check second-exit "a second start ends at once with status 0 and writes nothing" second_start
      check second-shown "the strip stays shown" shown_again "after the second start"
      skip minimise "no window manager to minimise the strip"
      quit
      return
      ;;
    icewm | mutter)
      # These two minimise no window without a minimise button, and the strip has none.
      skip minimise "$wm minimises no window without a minimise button"
      ;;
    *)
      minimise() {
        xdotool windowminimize "$wid" || why "xdotool could not minimise the strip"
        hidden() { [ "$(map_state "$wid")" != IsViewable ] || has_state "$wid" _NET_WM_STATE_HIDDEN; }
        e2e_poll 5000 hidden || why "the strip did not go: map state '$(map_state "$wid")'"
      }
      check minimise "the window manager minimises the strip" minimise
      check second-exit "a second start ends at once with status 0 and writes nothing" second_start
      check restored "the minimised strip is shown again, not hidden" shown_again "after the second start"
      # Nothing minimises it again a moment later.
      stays() { sleep 0.5; shown_again "half a second later"; }
      check stays "and stays shown" stays
      check focus "the strip has the focus" has_focus "after the second start"
      ;;
  esac
  # Behind another window that has the focus: the strip comes above it and takes the focus.
  local other
  xv_spawn other xmessage -title horaweld-cover -geometry "1600x300+0+0" "a window over the strip"
  cover_id() { xdotool search --onlyvisible --name '^horaweld-cover$' 2>/dev/null | tail -n 1; }
  cover_focused() {
    local id
    id=$(cover_id)
    [ -n "$id" ] && xdotool windowactivate --sync "$id" >/dev/null 2>&1 && ! focused
  }
  if e2e_poll 5000 cover_focused; then
    # As if the user had just typed into it: a window manager that guards the focus weighs this time against the
    # time of the request to activate the strip.
    python3 "$e2e_dir/user_time.py" "$(cover_id)" >/dev/null || fail "could not stamp the covering window's user time"
    check second-exit-covered "a second start over another window ends at once and writes nothing" second_start
    raised() {
      local cover
      cover=$(cover_id)
      over() { [ "$(stacking_index "$wid")" -gt "$(stacking_index "$cover")" ]; } 2>/dev/null
      e2e_poll 5000 over || above_in_stacking "$wid" "$cover" "after the second start, the strip"
    }
    case $wm in
      mutter)
        # Its guard against windows taking the focus mostly refuses an application's activation while another
        # window has it, and marks the window as asking for attention instead; now and then it lets it.
        focus_or_attention() {
          answered() { focused || has_state "$wid" _NET_WM_STATE_DEMANDS_ATTENTION; }
          e2e_poll 5000 answered ||
            why "the strip has neither the focus nor the state asking for attention: '$(xv_net_wm_state "$wid" | tr '\n' ' ')'"
        }
        check attention "mutter gives the strip the focus or marks it as asking for attention" focus_or_attention
        ;;
      fluxbox)
        skip raised "fluxbox gives the focus without raising the window"
        check focus-covered "the strip takes the focus from it" has_focus "after the second start over another window"
        ;;
      *)
        check raised "the strip comes above the window that covered it" raised
        check focus-covered "the strip takes the focus from it" has_focus "after the second start over another window"
        ;;
    esac
  else
    skip raised "the window manager gave the covering window no focus"
  fi
  kill "$other" 2>/dev/null
  xv_wait_exit "$other" 5000 || fail "the covering window did not end"
  # Ended as a session's end would end it: the menu is not what this group tests.
  ended() {
    kill -TERM "$pid" 2>/dev/null
    xv_wait_exit "$pid" 10000 || why "the strip was still running 10 s after SIGTERM"
    [ "${XV_EXIT_STATUS:-1}" -eq 0 ] || why "the strip ended with status $XV_EXIT_STATUS"
  }
  check ended "the strip ends with status 0" ended
}


# Titled by their commands.
ANY_COLOUR_DIALOG='^(前景色|背景色)の設定$'
case "$group" in
  drag | place | dpi192 | stack | fade | back) "group_$group" ;;
  *) fail "unknown group '$group'" ;;
esac
finish
