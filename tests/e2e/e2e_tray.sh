#!/usr/bin/env bash
# End-to-end check of the tray icon under openbox with a notification area, in one of its two kinds:
#   xembed  an XEmbed tray (trayer): the icon docks in it, the pointer resting on it brings its tooltip, a left
#           click on it hides the strip and shows it again in its place, a right click opens the strip's menu;
#   sni     a StatusNotifierWatcher with a host of the test's own on a private session bus (sni_watcher.py): the
#           icon registers there, its tooltip (read as a host reads it) holds the game time and the countdown, and
#           holds the present second when read again while the strip is hidden; Activate hides and shows the
#           strip, ContextMenu opens its menu.
# In both, with the icon on, the window's close box only hides the strip; hidden, it wakes no more than a strip
# nobody sees (at most 0.05 context switches a second); the menu's quit, chosen from the icon while the strip is
# hidden, still ends the program and stores the place the strip had when it was last shown.
# Usage: e2e_tray.sh <horaweld binary> <tests/e2e folder> xembed|sni
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
kind=${3:?usage: $0 <horaweld binary> <tests/e2e folder> xembed|sni}
case "$kind" in xembed | sni) ;; *) fail "unknown kind of tray '$kind' (xembed or sni)" ;; esac

python=/usr/bin/python3
for tool in dbus-daemon gdbus xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-debian.sh test installs it)"
done
xv_start_wm still
pass "openbox manages the screen"

# A session bus of our own in both kinds, so that no watcher of the user's desktop answers; only the sni kind
# puts one there.
e2e_start_session_bus
if [ "$kind" = xembed ]; then
  xv_start_tray tray_pid || fail "no XEmbed tray for the strip's icon"
  pass "trayer holds the system tray"
else
  "$python" -c 'import gi; from gi.repository import Gio' 2>/dev/null ||
    fail "python3-gi with GLib's introspection data is missing (scripts/setup-debian.sh test installs it)"
  items=$XV_SCRATCH/sni-items
  : >"$items"
  xv_spawn watcher_pid "$python" "$e2e_dir/sni_watcher.py" "$items"
  watcher_up() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true
  }
  e2e_poll 10000 watcher_up || fail "the StatusNotifierWatcher did not take its name within 10 s"
  pass "a StatusNotifierWatcher on the private bus"
fi

# The game clock set so that its day turns some 25 minutes from now: no title change falls into the quiet spell
# measured below. The fixture watches no destination, so no alert falls there either.
now=$(seconds_since_midnight)
adjust=$(awk -v t="$now" 'BEGIN { a = 600 - t; a -= 2160 * int(a / 2160); if (a < 0) a += 2160; printf "%d", a }')
sed "s/^Adjust=[^\r]*\r\$/Adjust=$adjust\r/" "$fixture" >"$ini"
printf '[View]\r\nTray=1\r\nCountdown=1\r\n' >>"$ini"

e2e_start pid wid
pass "the strip is up"

# The icon: in the XEmbed tray a window of the program's own inside trayer's; on the bus an item registered with
# the watcher.
if [ "$kind" = xembed ]; then
  # Before anything else opens, the program's one viewable window beside the strip.
  icon_window() {
    local w
    for w in $(e2e_windows "$pid"); do
      [ "$w" != "$wid" ] && echo "$w" && return 0
    done
    return 1
  }
  e2e_poll 10000 icon_window >/dev/null || fail "no icon docked in the tray within 10 s"
  icon=$(icon_window)
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  icon_x=$((X + WIDTH / 2))
  icon_y=$((Y + HEIGHT / 2))
  [ "$Y" -gt 900 ] || fail "the icon is at $X,$Y, not in the tray at the bottom of the screen"
  pass "the icon docked in the tray at $X,$Y"
  # The pointer rests on the icon: a tooltip shows, a window of the program's own beside it.
  before=$(e2e_windows "$pid" | sort)
  xdotool mousemove "$icon_x" "$icon_y" sleep 0.2 mousemove $((icon_x + 1)) "$icon_y"
  tooltip_shown() { [ -n "$(comm -13 <(echo "$before") <(e2e_windows "$pid" | sort))" ]; }
  e2e_poll 5000 tooltip_shown || fail "no tooltip showed within 5 s of the pointer resting on the icon"
  pass "resting on the icon, the pointer brings its tooltip"
  xdotool mousemove 600 500
  click_icon() { xdotool mousemove "$icon_x" "$icon_y" click "$1"; }
else
  e2e_poll 10000 test -s "$items" || fail "no item registered with the watcher within 10 s"
  read -r item_name item_path <"$items"
  pass "the icon registered with the watcher as $item_name $item_path"
  item() { gdbus call --session --dest "$item_name" --object-path "$item_path" "$@"; }
  tooltip() { item --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip; }
  # (<('', @a(iiay) [], 'テサリ時刻 ... TT\nムーンゲート ...\n開門まで 07:00', '')>,)
  tip_pattern="テサリ時刻 .+ [0-9]{2}:[0-9]{2} TT\\\\nムーンゲート (開門中|次は\\.\\.\\.) .+\\\\n(開門|閉門)まで [0-1][0-9]:[0-5][0-9]'"
  first_tip=$(tooltip) || fail "the item's tooltip could not be read"
  grep -Eq "$tip_pattern" <<<"$first_tip" || fail "the tooltip holds no game time, gate and countdown: $first_tip"
  pass "the tooltip holds the game time, the gate and the countdown: $(grep -Eo '(開門|閉門)まで [0-9:]+' <<<"$first_tip")"
  click_icon() {
    if [ "$1" = 1 ]; then item --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null; else
      xdotool mousemove 600 500
      item --method org.kde.StatusNotifierItem.ContextMenu 600 500 >/dev/null
    fi
  }
fi

# close_request WID: what a window's close box does, WM_DELETE_WINDOW to the window (xdotool's windowclose would
# destroy the window instead).
close_request() {
  "$python" - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
display = x11.XOpenDisplay(None)
window = int(sys.argv[1])
event = ClientMessage(type=33, send_event=1, display=display, window=window,
                      message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
event.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
sys.exit(0 if display and x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)) and not x11.XFlush(display) == -1 else 1)
PY
}

strip_shown() { [ -n "$(e2e_windows "$pid" "$XV_TICK_TITLE")" ]; }
strip_hidden() { ! strip_shown; }

# The right button opens the strip's own menu, which holds the tray command ticked.
before=$(e2e_windows "$pid" | sort)
click_icon 3
menu_shown() { [ -n "$(comm -13 <(echo "$before") <(e2e_windows "$pid" | sort))" ]; }
e2e_poll 5000 menu_shown || fail "the right button on the icon opened no menu within 5 s"
xdotool key Escape
menu_gone() { ! menu_shown; }
e2e_poll 5000 menu_gone || fail "Escape did not close the icon's menu within 5 s"
e2e_poll 5000 strip_shown || fail "the strip went when the menu closed"
pass "the right button on the icon opens the strip's menu"

# The left button hides the strip and shows it again where it was.
place_before=$(xv_frame_origin "$wid")
click_icon 1
e2e_poll 5000 strip_hidden || fail "a left click on the icon did not hide the strip within 5 s"
xv_running "$pid" || fail "the program ended when its strip was hidden"
pass "a left click on the icon hides the strip"

# Hidden, the strip wakes no more than one nobody sees; on the bus the tooltip still tells the present second.
sleep 2
quiet_s=20
c0=$(cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }')
xv_sleep "$quiet_s"
c1=$(cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }')
woke=$((c1 - c0))
[ "$woke" -le $((quiet_s / 20)) ] || fail "the hidden strip woke $woke times in $quiet_s s (at most $((quiet_s / 20)))"
pass "hidden, the program woke $woke times in $quiet_s s"
if [ "$kind" = sni ]; then
  later_tip=$(tooltip) || fail "the item's tooltip could not be read"
  grep -Eq "$tip_pattern" <<<"$later_tip" || fail "the tooltip read later holds no countdown: $later_tip"
  [ "$later_tip" != "$first_tip" ] || fail "the tooltip read $quiet_s s later is the same: $later_tip"
  pass "read again while the strip is hidden, the tooltip is current: $(grep -Eo '(開門|閉門)まで [0-9:]+' <<<"$later_tip")"
fi

click_icon 1
e2e_poll 5000 strip_shown || fail "a second left click on the icon did not show the strip within 5 s"
wid=$(xv_find_window "$pid" "$XV_TICK_TITLE" 1000) || fail "the strip is gone"
e2e_wait_settled "$wid"
place_after=$(xv_frame_origin "$wid")
[ "$place_after" = "$place_before" ] || fail "the strip came back at $place_after, not at $place_before"
pass "a second left click shows the strip again at $place_after"

# The close box hides the strip; the program runs on.
close_request "$wid" || fail "could not ask the strip's window to close"
e2e_poll 5000 strip_hidden ||
  fail "closing the strip's window did not hide it within 5 s (its windows: $(e2e_windows "$pid" | xargs -r -n 1 xdotool getwindowname | paste -sd '|'))"
sleep 0.5
xv_running "$pid" || fail "the program ended when its window was closed with the icon on"
pass "with the icon on, closing the window hides the strip and the program runs on"

# The menu's quit, from the icon while the strip is hidden, ends the program and stores the place the strip had.
before=$(e2e_windows "$pid" | sort)
click_icon 3
e2e_poll 5000 menu_shown || fail "the right button on the icon opened no menu within 5 s"
xdotool key q || fail "xdotool could not press q"
xv_wait_exit "$pid" 15000 || fail "the program was still running 15 s after q in the icon's menu"
[ "$XV_EXIT_STATUS" -eq 0 ] || fail "the program exited with status $XV_EXIT_STATUS after quitting, expected 0"
top=$(e2e_setting_value Top)
left=$(e2e_setting_value Left)
read -r shown_x shown_y <<<"$place_after"
# At 96 dpi a pixel is 15 twips.
[ "$left" = $((shown_x * 15)) ] && [ "$top" = $((shown_y * 15)) ] ||
  fail "stored Left=$left, Top=$top on quitting; the strip stood at $place_after"
grep -q $'^Tray=1\r$' "$ini" || fail "the tray setting was lost: $(tr '\r' ' ' <"$ini" | tail -c 200)"
pass "the icon's menu quits the hidden strip with status 0 and stores its place (Top=$top, Left=$left)"
