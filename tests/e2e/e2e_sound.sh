#!/usr/bin/env bash
# End-to-end check of a notice's sound where the notification server plays none: on a private virtual X server
# with a private session bus, a notification server of the test's own, whose capabilities lack "sound", takes the
# notice a minute before a watched gate opens; with [Alert] Sound=1 the program plays the sound theme's notice
# sound itself through libcanberra, here through ALSA into a file (ALSA's "file" device over its "null" one, so no
# sound card is needed), in a home of the test's own. Then, with a sound driver that is not there, the notice still
# reaches the server at once and the program says once on stderr that the sound did not play.
# Usage: e2e_sound.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

# The system's python3 with the Debian bindings (the server), whatever python3 comes first on the PATH.
gi_python=/usr/bin/python3
for tool in dbus-daemon dbus-send python3 "$gi_python"; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup-debian.sh test installs it)"
done
"$gi_python" -c 'from gi.repository import Gio, GLib' 2>/dev/null ||
  fail "$gi_python cannot load the Gio bindings (scripts/setup-debian.sh test installs python3-gi)"
theme_sound=/usr/share/sounds/freedesktop/stereo/message-new-instant.oga
[ -f "$theme_sound" ] || fail "$theme_sound is missing (scripts/setup-debian.sh test installs sound-theme-freedesktop)"

# A home of the test's own: ALSA reads its ~/.asoundrc there, and libcanberra keeps its cache there.
export HOME=$XV_SCRATCH/home
export XDG_CACHE_HOME=$HOME/.cache
mkdir -p "$HOME"
played=$XV_SCRATCH/played.raw
printf 'pcm.!default { type file; slave.pcm null; file "%s"; format raw }\n' "$played" >"$HOME/.asoundrc"
# ALSA whatever other back ends of libcanberra the machine has.
export CANBERRA_DRIVER=alsa

e2e_start_session_bus
server_log=$XV_SCRATCH/server.log
cat >"$XV_SCRATCH/server.py" <<'PY'
import sys
from gi.repository import Gio, GLib
node = Gio.DBusNodeInfo.new_for_xml("""<node><interface name='org.freedesktop.Notifications'>
<method name='GetCapabilities'><arg type='as' direction='out'/></method>
<method name='Notify'><arg type='s'/><arg type='u'/><arg type='s'/><arg type='s'/><arg type='s'/><arg type='as'/>
<arg type='a{sv}'/><arg type='i'/><arg type='u' direction='out'/></method>
<method name='CloseNotification'><arg type='u'/></method>
</interface></node>""")
log = open(sys.argv[1], "a", buffering=1)
ids = iter(range(100, 1000))
def called(connection, sender, path, interface, method, parameters, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "Notify":
        log.write("notify sound-name=%s\n" % parameters[6].get("sound-name", ""))
        invocation.return_value(GLib.Variant("(u)", (next(ids),)))
    else:
        invocation.return_value(None)
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.register_object("/org/freedesktop/Notifications", node.interfaces[0], called, None, None)
Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                               lambda *_: log.write("owned\n"), None)
GLib.MainLoop().run()
PY
: >"$server_log"
xv_spawn server_pid "$gi_python" "$XV_SCRATCH/server.py" "$server_log"
e2e_poll 10000 grep -q owned "$server_log" || fail "the test's server did not take the notification service within 10 s"
pass "a notification server without sounds of its own on a private session bus"

printf '[Alert]\r\nLead=1\r\nSound=1\r\nWatch1=""\r\n' >>"$ini"
# watch_next_opening SECONDS: sets the offset so that a gate opens SECONDS from now and watches its destination
# alone, with no opening announced yet.
watch_next_opening() {
  { read -r adjust; read -r name; read -r _; read -r _; } < <(python3 "$e2e_dir/alert_moment.py" "$ini" "$1") ||
    fail "could not work out the clock offset"
  sed -i "s/^Adjust=.*\r\$/Adjust=$adjust\r/" "$ini"
  sed -i '/^Announced=/d' "$ini"
  python3 - "$ini" "$name" <<'PY' || fail "could not change the watched name in $ini"
import re, sys
data = open(sys.argv[1], "rb").read()
data = re.sub(rb'Watch1="[^"\r\n]*"', ('Watch1="%s"' % sys.argv[2]).encode("cp932"), data)
open(sys.argv[1], "wb").write(data)
PY
}
notified() { [ "$(grep -c '^notify ' "$server_log")" -ge "$1" ]; }
# Half a second at least of 16-bit samples, whatever rate and channels the theme's file has.
sounded() { [ -f "$played" ] && [ "$(stat -c %s "$played")" -gt 16000 ]; }

# --- the sound through ALSA into a file -----------------------------------------------------------------
watch_next_opening 68
e2e_start pid wid
pass "clock up, watching $name, its notice due in about 8 s"
e2e_poll 30000 notified 1 || fail "no notice reached the server within 30 s"
grep -q '^notify sound-name=$' "$server_log" || fail "the notice asked a server without sounds to play one: $(cat "$server_log")"
e2e_poll 10000 sounded || fail "no sound was played into $played within 10 s of the notice ($(stat -c %s "$played" 2>/dev/null || echo no file))"
pass "the notice went to the server without a sound name, and the program played the theme's sound: $(stat -c %s "$played") bytes"
grep -q 'did not play the notice' "$XV_SCRATCH/spawn.log" && fail "a sound that played was reported as failed"
e2e_quit "$pid" "$wid"

# --- a driver that is not there: the notice all the same, one line on stderr --------------------------------
rm -f -- "$played"
export CANBERRA_DRIVER=no-such-driver
watch_next_opening 68
e2e_start pid wid
e2e_poll 30000 notified 2 || fail "no second notice reached the server within 30 s"
e2e_poll 11000 grep -q 'did not play the notice' "$XV_SCRATCH/spawn.log" ||
  fail "the program did not say that the sound failed: $(tail -n 5 "$XV_SCRATCH/spawn.log")"
[ "$(grep -c 'did not play the notice' "$XV_SCRATCH/spawn.log")" -eq 1 ] || fail "the failure was said more than once"
[ ! -e "$played" ] || fail "something was played with a driver that is not there"
xv_running "$pid" || fail "the program ended"
pass "with no such driver the notice still came and the failure was said once: $(grep 'did not play the notice' "$XV_SCRATCH/spawn.log")"
e2e_quit "$pid" "$wid"
echo "e2e_sound: all checks passed"
