#!/usr/bin/env bash
# End-to-end checks of the strip over other windows, on a private virtual X server, with xev's window (white)
# under the strip. One group a run:
#   click    under openbox with an XEmbed tray (trayer): with [View] Tray=1 and ClickThrough=1 a click on the strip
#            reaches xev below it, and without click-through the same click does not; --no-click-through at the
#            start stores it off
#   blend    under xfwm4 with its compositor: the strip chosen at 50 % from its menu shows, at a pixel of a value
#            field, a colour between the field's own and the white below, near the middle
#   plain    under openbox, no compositor: the opacity chosen from the menu is stored and set on the window all
#            the same, and the submenu carries one more line (its note) until a compositor takes the screen's
#            selection, and again once it lets go
# Usage: e2e_seethrough.sh <horaweld binary> <tests/e2e folder> <group>
set -uo pipefail

group=${3:?usage: $0 <horaweld binary> <tests/e2e folder> click|blend|plain}
wm=${4:-}
# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$1" "$2"
command -v xev >/dev/null || fail "xev is not installed (scripts/setup-debian.sh installs x11-utils)"
command -v import >/dev/null || fail "import is not installed (scripts/setup-debian.sh installs imagemagick)"

# set_view TEXT [ON_TOP]: the fixture with a [View] section of TEXT (lines separated by \n), stay-on-top when
# ON_TOP is 1, and a strip whose value fields are filled with a blue that is far from white in every channel.
set_view() {
  { tr -d '\r' <"$fixture" | sed "s/^AlwaysOnTop=0\$/AlwaysOnTop=${2:-0}\nBackColor=2040A0/"; printf '[View]\n%b\n' "$1"; } |
    sed 's/$/\r/' >"$ini"
}
# view_value KEY: the value of KEY in [View] of the settings file.
view_value() {
  tr -d '\r' <"$ini" | awk -F= -v key="$1" '
    /^\[/ { in_view = (tolower($0) == "[view]"); next }
    in_view && tolower($1) == tolower(key) { sub(/^[^=]*=/, ""); print; exit }'
}

# The window below: xev, reporting every button press on it; its window is made before the strip, so the strip
# stands above it.
start_xev() {
  xv_spawn xev_pid stdbuf -oL xev -geometry 1000x300+100+100 -name below -event button
  # xev names no pid on its window; it prints the window's id.
  xev_window() {
    xev_wid=$(sed -n 's/^Outer window is \(0x[0-9a-fA-F]*\),.*/\1/p' "$XV_SCRATCH/spawn.log" | tail -n 1)
    [ -n "$xev_wid" ] && xwininfo -id "$xev_wid" 2>/dev/null | grep -q 'IsViewable'
  }
  e2e_poll 10000 xev_window || fail "xev showed no window"
  e2e_wait_settled "$xev_wid"
}
# xev writes to the spawn log, line by line; its presses are counted there.
presses() { grep -c '^ButtonPress event' "$XV_SCRATCH/spawn.log"; }

# click_strip WID: a left click on the strip's client area, away from its arrows; whether xev heard a press within
# 3 s (a press that does not come is waited for that long).
click_strip() {
  local before
  before=$(presses)
  xdotool mousemove --window "$1" 40 20 click 1 || fail "xdotool could not click"
  pressed() { [ "$(presses)" -gt "$before" ]; }
  e2e_poll 3000 pressed
}

# screen_pixel X Y: the colour on the screen there, as RRGGBB.
screen_pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n '2s/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p'
}
# client_origin WID: "x y" of the window's client area on the screen.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# submenu_height PID WID: opens the strip's menu and its opacity submenu with the access key o, prints the
# submenu's height in pixels and closes both with Esc.
submenu_height() {
  local pid=$1 wid=$2 base before sub
  base=$(e2e_windows "$pid" | sort)
  before=$base
  sub=""
  opened() {
    sub=$(comm -13 <(echo "$before") <(e2e_windows "$pid" | sort) | head -n 1)
    [ -n "$sub" ]
  }
  xdotool mousemove --window "$wid" 2 2 click 3 || fail "xdotool could not click the window"
  e2e_poll 5000 opened || fail "a right click on the strip opened no menu within 5 s"
  before=$(e2e_windows "$pid" | sort)
  xdotool key o || fail "xdotool could not press o"
  e2e_poll 5000 opened || fail "the access key o opened no submenu within 5 s"
  sleep 0.2
  xwininfo -id "$sub" | awk '/^ *Height:/ { print $2 }'
  xdotool key Escape Escape
  menus_closed() { [ "$(e2e_windows "$pid" | sort)" = "$base" ]; }
  e2e_poll 3000 menus_closed || fail "Esc did not close the menus"
}

# A client that holds the screen's compositing-manager selection until it is stopped, as a compositor does; its
# pid in cm_pid once it holds it.
hold_compositor_selection() {
  xv_spawn cm_pid python3 -c '
import ctypes, signal, sys, time
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
x11.XSetSelectionOwner(display, x11.XInternAtom(display, b"_NET_WM_CM_S0", 0), window, 0)
x11.XFlush(display)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    time.sleep(1)
'
  e2e_poll 5000 xv_selection_owned _NET_WM_CM_S0 || fail "the stand-in compositor took no selection"
}

group_click() {
  xv_start_wm "${wm:-openbox}"
  # Click-through is offered only while the strip's icon is in a notification area, whose menu is the way back.
  e2e_start_session_bus
  local tray_pid
  xv_start_tray tray_pid || fail "no XEmbed tray for the strip's icon"
  start_xev
  local pid wid
  set_view 'Tray=1\nClickThrough=0' 1
  e2e_start pid wid
  e2e_poll 3000 e2e_has_above_state "$wid" || fail "the strip is not in the above state with AlwaysOnTop=1"
  ! click_strip "$wid" || fail "without click-through a click on the strip reached xev below it: the strip does not cover xev there"
  pass "without click-through the strip takes the click"
  e2e_menu_command "$pid" "$wid" k
  e2e_poll 3000 eval '[ "$(view_value ClickThrough)" = 1 ]' || fail "ClickThrough is '$(view_value ClickThrough)' after k in the menu"
  click_strip "$wid" || fail "after k in the menu a click on the strip did not reach xev below it"
  [ -n "$(e2e_windows "$pid" "$XV_TICK_TITLE")" ] || fail "the strip is no longer shown after k in the menu"
  sleep 0.5
  e2e_has_above_state "$wid" || fail "the strip left the above state when click-through was turned on"
  pass "k in the menu turns click-through on in place, still on top: the next click reaches the window below"
  kill -TERM "$pid"
  xv_wait_exit "$pid" 15000 || fail "the program was still running 15 s after SIGTERM"

  # Stored, it holds from the start.
  e2e_start pid wid
  click_strip "$wid" || fail "with click-through on, a click on the strip did not reach xev below it"
  pass "with click-through on, a click on the strip reaches the window below"
  kill -TERM "$pid"
  xv_wait_exit "$pid" 15000 || fail "the program was still running 15 s after SIGTERM"
  [ "$(view_value ClickThrough)" = 1 ] || fail "ClickThrough is '$(view_value ClickThrough)' after the run, expected 1"

  xv_spawn pid "$program" --no-click-through
  wid=$(xv_find_window "$pid" "$XV_TICK_TITLE" 30000) || fail "no strip after a start with --no-click-through"
  e2e_wait_settled "$wid"
  [ "$(view_value ClickThrough)" = 0 ] || fail "after a start with --no-click-through ClickThrough is '$(view_value ClickThrough)'"
  ! click_strip "$wid" || fail "a strip started with --no-click-through let a click through"
  pass "--no-click-through stores click-through off and the strip takes the clicks"
  e2e_quit "$pid" "$wid"
}

group_blend() {
  xv_start_wm xfwm4
  xv_selection_owned _NET_WM_CM_S0 || fail "xfwm4's compositor does not run"
  start_xev
  local pid wid boxes left right strip_colour x y cx cy below opaque blended
  set_view 'Opacity=100'
  e2e_start pid wid
  boxes=$(e2e_value_boxes "$wid") || fail "no picture of the strip"
  read -r left right strip_colour < <(head -n 1 <<<"$boxes")
  [ -n "$strip_colour" ] || fail "no value field found in the strip's picture"
  read -r cx cy < <(client_origin "$wid")
  x=$((cx + (left + right) / 2))
  y=$((cy + 7))
  below=$(screen_pixel 1080 380)
  opaque=$(screen_pixel "$x" "$y")
  [ "$opaque" = "$strip_colour" ] || fail "at 100 % the screen shows $opaque at ($x $y), the field is $strip_colour"
  pass "at 100 % the screen shows the field's own colour $strip_colour; xev below is $below"
  e2e_menu_command "$pid" "$wid" o
  sleep 0.3
  xdotool key 5 || fail "xdotool could not press 5"
  e2e_poll 3000 eval '[ "$(view_value Opacity)" = 50 ]' || fail "Opacity is '$(view_value Opacity)' after 5 in the submenu"
  # Each channel between the field's and the window's below, within a tenth of the way from the middle; a
  # compositor may take a frame or two to get there.
  between() {
    local i s b p lo hi
    blended=$(screen_pixel "$x" "$y")
    [ ${#blended} -eq 6 ] || return 1
    for i in 0 2 4; do
      s=$((16#${strip_colour:i:2})) b=$((16#${below:i:2})) p=$((16#${blended:i:2}))
      lo=$((s < b ? s : b)) hi=$((s < b ? b : s))
      [ "$p" -ge "$lo" ] && [ "$p" -le "$hi" ] || return 1
      [ $((20 * (2 * p - lo - hi) > 2 * (hi - lo) || 20 * (lo + hi - 2 * p) > 2 * (hi - lo) ? 1 : 0)) -eq 0 ] || return 1
    done
  }
  e2e_poll 3000 between ||
    fail "at 50 % the screen shows ${blended:-nothing} at ($x $y), not halfway between the field's $strip_colour and $below below"
  pass "at 50 % the screen shows $blended, between the field's $strip_colour and $below below it"
  e2e_quit "$pid" "$wid"
}

group_plain() {
  xv_start_wm openbox
  ! xv_selection_owned _NET_WM_CM_S0 || fail "a compositor runs under openbox"
  local pid wid value with_note without_note again
  set_view ''
  e2e_start pid wid
  e2e_menu_command "$pid" "$wid" o
  sleep 0.3
  xdotool key 7 || fail "xdotool could not press 7"
  e2e_poll 3000 eval '[ "$(view_value Opacity)" = 70 ]' || fail "Opacity is '$(view_value Opacity)' after 7 in the submenu"
  value=$(xprop -id "$wid" _NET_WM_WINDOW_OPACITY | sed -n 's/^_NET_WM_WINDOW_OPACITY(CARDINAL) = //p')
  [ -n "$value" ] && [ "$value" -ge 3000000000 ] && [ "$value" -le 3013000000 ] ||
    fail "the strip's _NET_WM_WINDOW_OPACITY is '$value' at 70 %, expected about 3006477107"
  pass "without a compositor 70 % is stored and the window's opacity property is $value"
  with_note=$(submenu_height "$pid" "$wid")
  hold_compositor_selection
  without_note=$(submenu_height "$pid" "$wid")
  kill -TERM "$cm_pid"
  e2e_poll 5000 eval '! xv_selection_owned _NET_WM_CM_S0' || fail "the stand-in compositor did not let go"
  again=$(submenu_height "$pid" "$wid")
  [ -n "$with_note" ] && [ -n "$without_note" ] && [ "$without_note" -lt "$with_note" ] && [ "$again" = "$with_note" ] ||
    fail "the submenu's height: ${with_note:-?} px without a compositor, ${without_note:-?} px with one, ${again:-?} px after it stopped"
  pass "the submenu carries its note only while no compositor runs (${with_note} px, ${without_note} px with one)"
  e2e_quit "$pid" "$wid"
}

case "$group" in
  click | blend | plain) "group_$group" ;;
  *) fail "unknown group '$group'" ;;
esac
