#!/usr/bin/env bash
# End-to-end check of the moongate alerts: on a private virtual X server with openbox and a private session bus,
# with a real notification server (dunst) on it, the clock watches the destination whose gate its offset brings
# 70 s ahead, with a lead of one minute. What the server receives is read off the bus with dbus-monitor: the
# capabilities asked for, the notice a minute before the opening (summary, body, icon) and the open notice that
# takes its place. Then, with no server on the bus, the program's own notice shows at the opening instead, above
# the other windows, without taking the focus from the window that has it, and goes away by itself. A server that
# answers 4 s late (a fake one of the test's own) leaves one notice: the program's own shows at the 2 s limit
# and goes when the server's late answer comes, and the server's is not closed. Last, with a
# session bus that takes connections and never answers (a socket of the test's own), the clock still shows within
# 3 s, says once on stderr that it goes on without the bus, and gives its notice in its own window.
# Usage: e2e_alerts.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

# The system's python3 with the Debian bindings (the late server), whatever python3 comes first on the PATH.
gi_python=/usr/bin/python3
for tool in dbus-daemon dbus-send dbus-monitor dunst xmessage python3 "$gi_python"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-debian.sh test installs it)"
done
"$gi_python" -c 'from gi.repository import Gio, GLib' 2>/dev/null ||
  fail "$gi_python cannot load the Gio bindings (scripts/setup-debian.sh test installs python3-gi)"
# The names the package installs the icon and the launcher under: the launcher the build made beside the program.
launcher=$(find "$(dirname -- "$binary")" -maxdepth 1 -name '*.desktop' | head -n 1)
[ -n "$launcher" ] || fail "no desktop entry beside $binary (the build makes it)"
desktop_id=$(basename -- "$launcher" .desktop)
installed_icon=$(sed -n 's/^Icon=//p' "$launcher")
xv_start_wm

e2e_start_session_bus
has_owner() {
  dbus-send --session --print-reply --reply-timeout=1000 --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q 'boolean true'
}

# --- the notification server and a listener on the bus ---------------------------------------------------
mkdir -p "$XV_SCRATCH/dunst-config"
xv_spawn dunst_pid env XDG_CONFIG_HOME="$XV_SCRATCH/dunst-config" dunst
e2e_poll 10000 has_owner org.freedesktop.Notifications || fail "dunst did not take the notification service within 10 s"
heard=$XV_SCRATCH/bus.log
xv_spawn monitor_pid sh -c "exec dbus-monitor --session \"interface='org.freedesktop.Notifications'\" \"type='method_return'\" >'$heard'"
e2e_poll 5000 test -s "$heard" || fail "dbus-monitor did not start listening within 5 s"
pass "session bus with dunst as the notification server, dbus-monitor listening"

# --- a gate 70 s ahead, watched with a lead of one minute -----------------------------------------------------
{ read -r adjust; read -r name; read -r opens; read -r closes; } < <(python3 "$e2e_dir/alert_moment.py" "$ini" 70) ||
  fail "could not work out the clock offset"
sed -i "s/^Adjust=.*\r\$/Adjust=$adjust\r/" "$ini"
printf '[Alert]\r\nLead=1\r\n' >>"$ini"
python3 - "$ini" "$name" <<'PY' || fail "could not add the watched name to $ini"
import sys
with open(sys.argv[1], "ab") as f:
    f.write(('Watch1="%s"\r\n' % sys.argv[2]).encode("cp932"))
PY
e2e_start pid wid
pass "clock up with Adjust $adjust, watching $name (opens $opens, closes $closes)"

# notices FILE: each Notify call on the bus as one tab-separated line: replaces_id, app_icon, summary, body.
notices() {
  python3 - "$heard" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
for block in text.split("method call")[1:]:
    if "member=Notify" not in block.split("\n", 1)[0]:
        continue
    args = re.findall(r'^\s+(string|uint32|int32) "?(.*?)"?$', block, re.M)
    print("\t".join(value for _, value in args[1:5]))
PY
}
count_notices() { notices | grep -c . ; }
e2e_poll 20000 sh -c "[ \"\$(grep -c 'member=Notify' '$heard')\" -ge 1 ]" || fail "no notice reached the server within 20 s"
grep -q 'member=GetCapabilities' "$heard" || fail "the program did not ask the server for its capabilities"
IFS=$'\t' read -r replaces icon summary body < <(notices | head -n 1)
[ "$summary" = "ムーンゲート: $name" ] || fail "the notice's summary is '$summary', expected 'ムーンゲート: $name'"
[ "$body" = "$opens に開門（あと 1 分）、$closes に閉門" ] || fail "the notice's body is '$body'"
[ "$replaces" = 0 ] || fail "the first notice replaces notice $replaces"
[ "$icon" = "$installed_icon" ] || fail "the notice names the icon '$icon', the package installs '$installed_icon'"
entry=$(grep -A1 'string "desktop-entry"' "$heard" | sed -n 's/^ *variant *string "\(.*\)"$/\1/p' | head -n 1)
[ "$entry" = "$desktop_id" ] || fail "the notice names the desktop entry '$entry', the package installs '$desktop_id'"
grep -q 'string "image-data"' "$heard" || fail "the notice carries no picture of the program's icon"
grep -q 'sound-name' "$heard" && fail "a sound hint went with a notice for which no sound was chosen"
pass "the server received '$summary' / '$body'"
# HORAWELD_SHOTS=<folder>: pictures of the server's bubble and of the program's own notice go there.
if [ -n "${HORAWELD_SHOTS:-}" ]; then
  sleep 0.5
  import -window root -crop 420x160+860+0 +repage "$HORAWELD_SHOTS/alert-server.png" || fail "no screenshot"
fi

e2e_poll 75000 sh -c "[ \"\$(grep -c 'member=Notify' '$heard')\" -ge 2 ]" || fail "no open notice within 75 s"
IFS=$'\t' read -r replaces _ summary body < <(notices | sed -n 2p)
[ "$summary" = "ムーンゲート: $name" ] || fail "the open notice's summary is '$summary'"
[ "$body" = "開門中、$closes に閉門（あと 18 分）" ] || fail "the open notice's body is '$body'"
[ "$replaces" != 0 ] || fail "the open notice does not take the first one's place"
pass "at the opening the server received '$body' in place of notice $replaces"
e2e_windows "$pid" '^ムーンゲート: ' >/dev/null && fail "a notice window of the program's own showed beside the server's"
e2e_quit "$pid" "$wid"
grep -q '^Announced=[0-9]*:open'$'\r''$' "$ini" || fail "the settings file does not name the opening as announced"
# The next offset may bring the very gate just announced 12 s ahead again, which a restarted clock rightly does
# not announce twice: forgotten here.
sed -i '/^Announced=/d' "$ini"

# watch_next_opening SECONDS: sets the offset so that a gate opens SECONDS from now and watches its destination
# alone; sets adjust, name, opens and closes.
watch_next_opening() {
  { read -r adjust; read -r name; read -r opens; read -r closes; } < <(python3 "$e2e_dir/alert_moment.py" "$ini" "$1") ||
    fail "could not work out the clock offset"
  sed -i "s/^Adjust=.*\r\$/Adjust=$adjust\r/" "$ini"
  python3 - "$ini" "$name" <<'PY' || fail "could not change the watched name in $ini"
import re, sys
data = open(sys.argv[1], "rb").read()
data = re.sub(rb'Watch1="[^"\r\n]*"', ('Watch1="%s"' % sys.argv[2]).encode("cp932"), data)
open(sys.argv[1], "wb").write(data)
PY
}

# --- no server: the program's own notice ------------------------------------------------------------------
kill -TERM "$dunst_pid"
e2e_poll 10000 sh -c '! kill -0 '"$dunst_pid"' 2>/dev/null' || fail "dunst did not end"
has_owner org.freedesktop.Notifications && fail "the notification service is still on the bus"
sed -i "s/^Lead=.*\r\$/Lead=0\r/" "$ini"
watch_next_opening 12
: >"$XV_SCRATCH/spawn.log"
e2e_start pid wid
# Another program has the keyboard, as the game would.
xv_spawn other_pid xmessage -name focused -geometry 300x100+100+400 "the game"
find_other() { other=$(xdotool search --onlyvisible --classname '^focused$' 2>/dev/null | head -n 1); [ -n "$other" ]; }
e2e_poll 10000 find_other || fail "xmessage showed no window"
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other" || fail "could not focus xmessage"
focused=$(xdotool getwindowfocus)
pass "clock watching $name, opening at $opens; xmessage has the focus ($focused)"

notice=$(xv_find_window "$pid" '^ムーンゲート: ' 25000) || fail "no notice window of the program's own within 25 s"
shown=$(xv_window_title "$notice")
[ "$shown" = "ムーンゲート: $name" ] || fail "the notice window is titled '$shown'"
sleep 0.3
[ -n "${HORAWELD_SHOTS:-}" ] && { import -window "$notice" "$HORAWELD_SHOTS/alert-notice.png" || fail "no screenshot"; }
[ "$(xdotool getwindowfocus)" = "$focused" ] || fail "the notice took the focus from the focused window"
xv_net_wm_state "$notice" | grep -qx _NET_WM_STATE_ABOVE || fail "the notice window is not above the others"
read -r x y < <(xv_frame_origin "$notice")
read -r w h < <(e2e_frame_size "$notice")
[ $((x + w)) -gt 1100 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -gt 850 ] && [ $((y + h)) -le 1024 ] ||
  fail "the notice window is at $x,$y (${w}x$h), not near the bottom right corner of the screen"
[ "$(grep -c '^horaweld: no desktop notification service' "$XV_SCRATCH/spawn.log")" = 1 ] ||
  fail "stderr does not tell once that no server took the notice"
pass "the notice window '$shown' showed at $x,$y above the others, and the focus stayed with xmessage"

start=$(xv_now_ms)
e2e_poll 14000 sh -c "! xdotool search --all --onlyvisible --pid $pid --name '^ムーンゲート: ' >/dev/null 2>&1" ||
  fail "the notice window was still showing 14 s later"
took=$(($(xv_now_ms) - start))
[ "$took" -ge 8000 ] || fail "the notice window went after $took ms, before its ten seconds"
pass "the notice window went by itself after about ten seconds"
e2e_quit "$pid" "$wid"

# --- a server that answers late -------------------------------------------------------------------------------
late_log=$XV_SCRATCH/late-server.log
cat >"$XV_SCRATCH/late_server.py" <<'PY'
import sys
from gi.repository import Gio, GLib
node = Gio.DBusNodeInfo.new_for_xml("""<node><interface name='org.freedesktop.Notifications'>
<method name='GetCapabilities'><arg type='as' direction='out'/></method>
<method name='Notify'><arg type='s'/><arg type='u'/><arg type='s'/><arg type='s'/><arg type='s'/><arg type='as'/>
<arg type='a{sv}'/><arg type='i'/><arg type='u' direction='out'/></method>
<method name='CloseNotification'><arg type='u'/></method>
</interface></node>""")
log = open(sys.argv[1], "a", buffering=1)
late_ms = int(sys.argv[2])
ids = iter(range(100, 1000))
def answer(invocation, notice):
    log.write("answered %d\n" % notice)
    invocation.return_value(GLib.Variant("(u)", (notice,)))
    return False
def called(connection, sender, path, interface, method, parameters, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "Notify":
        notice = next(ids)
        log.write("notify %d replaces %d\n" % (notice, parameters[1]))
        GLib.timeout_add(late_ms, answer, invocation, notice)
    else:
        log.write("close %d\n" % parameters[0])
        invocation.return_value(None)
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.register_object("/org/freedesktop/Notifications", node.interfaces[0], called, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                               lambda *_: log.write("owned\n"), None)
GLib.MainLoop().run()
PY
: >"$late_log"
xv_spawn late_pid "$gi_python" "$XV_SCRATCH/late_server.py" "$late_log" 4000
e2e_poll 10000 grep -q owned "$late_log" || fail "the late server did not take the notification service within 10 s"
watch_next_opening 8
# A new opening for this part: the file's memory of the openings announced so far is not its business.
sed -i '/^Announced=/d' "$ini"
e2e_start pid wid
pass "a server that answers 4 s late on the bus; clock watching $name, opening at $opens"
notice=$(xv_find_window "$pid" '^ムーンゲート: ' 25000) || fail "no notice window of the program's own within 25 s"
grep -q '^notify ' "$late_log" || fail "the notice did not reach the late server"
grep -q '^answered ' "$late_log" && fail "the program's own notice waited for the late answer"
e2e_poll 5000 grep -q '^answered ' "$late_log" || fail "the late server did not answer"
gone() { ! xdotool search --all --onlyvisible --pid "$pid" --name '^ムーンゲート: ' >/dev/null 2>&1; }
e2e_poll 3000 gone || fail "the program's own notice still showed 3 s after the server's late answer: two notices"
grep -q '^close ' "$late_log" && fail "the server's late notice was closed, and the program's own gone as well"
pass "the program's own notice showed at the limit and went when the server's late answer came"
e2e_quit "$pid" "$wid"
kill -TERM "$late_pid"
e2e_poll 10000 sh -c '! kill -0 '"$late_pid"' 2>/dev/null' || fail "the late server did not end"

# --- a session bus that takes connections and never answers --------------------------------------------------
hostile=$XV_SCRATCH/silent-bus
cat >"$XV_SCRATCH/silent_bus.py" <<'PY'
import socket, sys
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(sys.argv[1])
listener.listen(16)
held = []
while True:
    held.append(listener.accept()[0])  # taken, kept open, never answered
PY
xv_spawn silent_pid python3 "$XV_SCRATCH/silent_bus.py" "$hostile"
e2e_poll 5000 test -S "$hostile" || fail "the silent bus did not start listening within 5 s"
watch_next_opening 8
sed -i '/^Announced=/d' "$ini"
: >"$XV_SCRATCH/spawn.log"
started=$(xv_now_ms)
xv_spawn pid env DBUS_SESSION_BUS_ADDRESS="unix:path=$hostile" "$program"
wid=$(xv_find_window "$pid" "$XV_TICK_TITLE" 30000) ||
  fail "no window within 30 s with a session bus that never answers (process $(kill -0 "$pid" 2>/dev/null && echo running || echo ended))"
took=$(($(xv_now_ms) - started))
[ "$took" -le 3000 ] || fail "the strip showed $took ms after the start with a silent session bus, more than 3 s"
said=$(grep -c '^horaweld: ' "$XV_SCRATCH/spawn.log")
grep -q "^horaweld: the session bus at unix:path=$hostile does not answer" "$XV_SCRATCH/spawn.log" && [ "$said" = 1 ] ||
  fail "stderr does not say once that the session bus does not answer"
pass "with a silent session bus the strip showed after $took ms, and stderr said so once"
notice=$(xv_find_window "$pid" '^ムーンゲート: ' 25000) || fail "no notice window of the program's own within 25 s"
shown=$(xv_window_title "$notice")
[ "$shown" = "ムーンゲート: $name" ] || fail "the notice window is titled '$shown'"
pass "the notice '$shown' showed in the program's own window"
e2e_quit "$pid" "$wid"
echo "e2e_alerts: all checks passed"
