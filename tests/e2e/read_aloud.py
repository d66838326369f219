"""Reads the clock's windows through the accessibility bus, once, as a screen reader would, and checks that what
it hears is what the windows show: the strip (with its warning of a computer clock out of step exactly when the
kernel reports one), the moongate timetable, the weekday popup and the version window.
Then it listens across the next game midnight and checks that the texts that change are announced, and only they.

With --notification it instead waits, for at most the given seconds, for a notification of the program to show
itself, as a screen reader waits to read one out; it writes the ready file once it listens. The notification is
the weekday popup, or with "alert" last the program's own notice of a moongate opening.

Usage: read_aloud.py <program pid> <Horaweld.ini of the run>
       read_aloud.py --notification <program pid> <ready file> <seconds> [alert]
Runs on the system's python3 with the Debian bindings (python3-gi, gir1.2-atspi-2.0). Exit status 0 when every
check passed; each failure is printed on a line of its own."""

import ctypes
import datetime
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
from settings_names import destinations  # noqa: E402

WEEKDAYS = ["Imbolic", "Alban Eiler", "Beltane", "Alban Heruin", "Lughnasadh", "Alban Elved", "Samhain"]
DIRECTIONS = ["南", "南南西", "南西", "西南西", "西", "西北西", "北西", "北北西",
              "北", "北北東", "北東", "東北東", "東", "東南東", "南東", "南南東"]
STRIP_TITLE = re.compile(r"^Horaweld\((\d+)/40\)$")
TIMETABLE_TITLE = re.compile(r"^ムーンゲートリスト - (\d\d)/(\d\d) (\d\d):(\d\d):(\d\d)$")
REAL_DATE = re.compile(r"^(\d{4})/(\d\d)/(\d\d)\((\w{3})\) (\d\d):(\d\d):(\d\d)$")
GAME_TIME = re.compile(r"^(.+) (\d\d):(\d\d) TT$")
OPENING = re.compile(r"^ (\d\d)/(\d\d) (\d\d):(\d\d)$")
CLOSING = re.compile(r"^(\d\d):(\d\d)$")
VERSION = re.compile(r"^Horaweld Ver\d+\.\d\d\.\d\d$")
CLOCK_WARNING = re.compile(r"^システムの時計が時刻サーバーと同期していません（誤差 最大 (\d+) 秒）。"
                           r"timedatectl set-ntp true で同期できます。$")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def application(pid, timeout):
    desktop = Atspi.get_desktop(0)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    return None


def window_titles(app):
    return [app.get_child_at_index(i).get_name() for i in range(app.get_child_count())]


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def read_window(window):
    """What a screen reader reads of a window: (role, name) of each shown control without children, in order."""
    heard = []

    def walk(node):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None or not showing(child):
                continue
            if child.get_child_count() > 0:
                walk(child)
            elif child.get_name():
                heard.append((child.get_role(), child.get_name(), child))

    walk(window)
    return heard


class Timex(ctypes.Structure):
    """The head of the kernel's struct timex; the rest is room for the fields the check does not read."""
    _fields_ = [("modes", ctypes.c_uint), ("offset", ctypes.c_long), ("freq", ctypes.c_long),
                ("maxerror", ctypes.c_long), ("esterror", ctypes.c_long), ("status", ctypes.c_int),
                ("rest", ctypes.c_byte * 256)]


def kernel_clock_warning():
    """The error bound in whole seconds (rounded up, at least 1) when the kernel reports the system clock out of
    step with a time server or its error above a second, as the program asks it (read only: no mode bits); 0 when
    it is in step; None when the kernel cannot be asked."""
    state = Timex()
    if ctypes.CDLL(None, use_errno=True).ntp_adjtime(ctypes.byref(state)) < 0:
        return None
    unsynchronised = state.status & 0x40  # STA_UNSYNC
    if not unsynchronised and state.maxerror <= 1000000:
        return 0
    return max(1, -(-max(state.maxerror, 0) // 1000000))


def check_strip(window, names):
    title = window.get_name()
    check(window.get_role() == Atspi.Role.FRAME, f"the strip is a {window.get_role_name()}, not a frame")
    check(STRIP_TITLE.match(title), f"the strip's title {title!r} is not Horaweld(n/40)")
    heard = read_window(window)
    texts = [name for _, name, _ in heard]
    print("strip:", " | ".join(texts))
    # The warning that the computer's clock is out of step is read right after the real date, as a notification,
    # when the kernel reports it so.
    expected = kernel_clock_warning()
    warnings = [(i, role, name) for i, (role, name, _) in enumerate(heard) if CLOCK_WARNING.match(name)]
    if warnings:
        at, role, name = warnings[0]
        check(expected, f"the strip warns {name!r} while the kernel reports the clock in step ({expected})")
        check(at == 2 and role == Atspi.Role.NOTIFICATION,
              f"the clock warning is read as role {role} at place {at}, not a notification at 2")
        seconds = int(CLOCK_WARNING.match(name).group(1))
        check(not expected or abs(seconds - expected) <= 1,
              f"the clock warning names {seconds} s, the kernel's bound is {expected} s")
        del heard[at]
        del texts[at]
    else:
        check(not expected, f"the kernel reports the clock out of step by up to {expected} s; the strip does not warn")
    check(all(role == Atspi.Role.LABEL for role, name, _ in heard if name not in ("↑", "↓")),
          "a text of the strip is not read as a label")
    if not check(len(texts) == 10, f"the strip reads {len(texts)} texts, expected 10: {texts}"):
        return None
    real_caption, real, game_caption, game, up, down, direction_caption, direction, state, gate = texts
    check(real_caption == "リアル日時" and game_caption == "テサリ時刻" and direction_caption == "影の向き",
          f"the strip's captions read {real_caption!r}, {game_caption!r}, {direction_caption!r}")
    match = REAL_DATE.match(real)
    if check(match, f"the real date reads {real!r}"):
        shown = datetime.datetime(*[int(match.group(i)) for i in (1, 2, 3, 5, 6, 7)])
        late = (datetime.datetime.now() - shown).total_seconds()
        check(-1 <= late <= 5, f"the real date {real!r} is {late:.1f} s away from the real clock")
        check(match.group(4) == shown.strftime("%a"), f"the real date {real!r} names the wrong weekday")
    match = GAME_TIME.match(game)
    weekday = match.group(1) if match else None
    check(match and weekday in WEEKDAYS and int(match.group(2)) < 24 and int(match.group(3)) < 60,
          f"the game time reads {game!r}")
    check((up, down) == ("↑", "↓"), f"the offset arrows read {up!r} {down!r}")
    check(direction in DIRECTIONS, f"the shadow direction reads {direction!r}")
    check(state in ("開門中", "次は..."), f"the moongate state reads {state!r}")
    if check(gate in names, f"the moongate destination reads {gate!r}, not a name of the settings file"):
        # The tooltips reach a screen reader as the descriptions of the state and the destination.
        at = names.index(gate)
        tip = f"[{gate}] - {names[(at + 1) % len(names)]} - {names[(at + 2) % len(names)]}"
        for _, name, node in heard[-2:]:
            check(node.get_description() == tip, f"{name!r} is described as {node.get_description()!r}, not {tip!r}")
    return weekday


def minutes(hours, mins):
    return int(hours) * 60 + int(mins)


def check_timetable(window, names):
    title = window.get_name()
    check(window.get_role() == Atspi.Role.FRAME, f"the timetable is a {window.get_role_name()}, not a frame")
    check(TIMETABLE_TITLE.match(title), f"the timetable's title {title!r} is not ムーンゲートリスト - mm/dd hh:nn:ss")
    texts = [name for _, name, _ in read_window(window)]
    if not check(len(texts) == 160, f"the timetable reads {len(texts)} texts, expected 40 rows of 4"):
        print("timetable:", texts)
        return
    rows = [texts[i:i + 4] for i in range(0, 160, 4)]
    print("timetable:", len(rows), "rows, first", " | ".join(rows[0]), "; last", " | ".join(rows[-1]))
    previous = None
    for number, (opening, between, closing, gate) in enumerate(rows, start=1):
        where = f"timetable row {number} ({opening!r} {between!r} {closing!r} {gate!r})"
        check(between == " ～ ", f"{where}: no ～ between opening and closing")
        check(gate in names, f"{where}: the destination is not a name of the settings file")
        opened = OPENING.match(opening)
        closed = CLOSING.match(closing)
        if not check(closed, f"{where}: the closing is not hh:nn"):
            return
        if number == 1 and opening == " OPENED":
            previous = None
        elif check(opened, f"{where}: the opening is not mm/dd hh:nn"):
            at = minutes(opened.group(3), opened.group(4))
            if previous is not None:
                check((at - previous[0]) % 1440 == 36, f"{where}: not 36 minutes after the row above")
            previous = (at,)
        if number > 1:
            above_gate = rows[number - 2][3]
            if above_gate in names and gate in names:
                check(names.index(gate) == (names.index(above_gate) + 1) % len(names),
                      f"{where}: the destination does not follow {above_gate!r} in the rotation")
            above_closing = CLOSING.match(rows[number - 2][2])
            check((minutes(*closed.groups()) - minutes(*above_closing.groups())) % 1440 == 36,
                  f"{where}: the closing is not 36 minutes after the row above")


def check_popup(window, heard, weekday):
    check(window.get_role() == Atspi.Role.NOTIFICATION,
          f"the weekday popup is a {window.get_role_name()}, not a notification")
    texts = [name for _, name, _ in heard]
    print("popup:", " | ".join(t.replace("\n", " / ") for t in texts))
    if not check(len(texts) == 2, f"the weekday popup reads {texts}, expected the weekday and its effects"):
        return
    check(texts[0] == weekday, f"the popup names {texts[0]!r}, the strip {weekday!r}")
    lines = texts[1].split("\n")
    check(3 <= len(lines) <= 4 and all(line.startswith("・") and len(line) > 1 for line in lines),
          f"the popup's effects read {lines}")


def check_version(window):
    check(window.get_role() == Atspi.Role.DIALOG, f"the version window is a {window.get_role_name()}, not a dialog")
    heard = read_window(window)
    texts = [name for _, name, _ in heard]
    print("version:", " | ".join(t.replace("\n", " / ") for t in texts))
    if not check(len(texts) == 3, f"the version window reads {texts}, expected title, credits and OK"):
        return
    check(VERSION.match(texts[0]), f"the version window's title reads {texts[0]!r}")
    check(len(texts[1].split("\n")) == 4, f"the credits read {texts[1]!r}, expected four lines")
    check(heard[2][0] == Atspi.Role.PUSH_BUTTON and texts[2] == "OK", f"the last control reads {heard[2][:2]}")


def listen_for_renames(app, longest):
    """Listens for the program's announcements of new names until the game day has moved on and two seconds more
    (for at most the given seconds). Each object may be announced only as often as its text can change: once a
    second for the texts with seconds, once a game minute (1.5 s) for the game time, at most twice for any other.
    Around game midnight only the clock's own texts change: the moongate's gate stays open across it, so neither the
    strip's destination nor a timetable row may be announced. (The new text is read back from the object, which
    may have moved on again by then; so announcements are counted, not compared.)"""
    heard = []
    loop = GLib.MainLoop()
    started = time.monotonic()
    flipped = []

    def on_rename(event):
        source = event.source
        try:
            if source.get_application() != app:
                return
        except GLib.Error:
            return
        name = source.get_name() or ""
        heard.append((source, name))
        if STRIP_TITLE.match(name) and not flipped:
            flipped.append(time.monotonic())
            GLib.timeout_add(2000, loop.quit)

    listener = Atspi.EventListener.new(on_rename)
    listener.register("object:property-change:accessible-name")
    GLib.timeout_add(int(longest * 1000), loop.quit)
    loop.run()
    listener.deregister("object:property-change:accessible-name")
    seconds = time.monotonic() - started
    print(f"heard {len(heard)} announcements in {seconds:.1f} s:", " | ".join(name for _, name in heard))

    counts, last = {}, {}
    for source, name in heard:
        counts[source] = counts.get(source, 0) + 1
        last[source] = name
    for source, count in counts.items():
        name = last[source]
        if REAL_DATE.match(name) or TIMETABLE_TITLE.match(name):
            allowed = int(seconds) + 2
        elif GAME_TIME.match(name):
            allowed = int(seconds / 1.5) + 2
        else:
            allowed = 2
        check(count <= allowed, f"{name!r} was announced {count} times in {seconds:.1f} s, it can change {allowed}")
    # Both show the seconds: one new text a second.
    real_times = [name for _, name in heard if REAL_DATE.match(name)]
    titles = sum(1 for _, name in heard if TIMETABLE_TITLE.match(name))
    check(len(real_times) >= int(seconds) - 1, f"only {len(real_times)} new real times announced in {seconds:.1f} s")
    check(titles >= int(seconds) - 1, f"only {titles} new timetable titles announced in {seconds:.1f} s")

    if not check(flipped, f"the game day did not move on within {longest} s of listening"):
        return
    # At real midnight the timetable's dates move on too; that is news.
    if len({name[:10] for name in real_times}) > 1:
        return
    for _, name in heard:
        clock_text = any(pattern.match(name) for pattern in (REAL_DATE, GAME_TIME, STRIP_TITLE, TIMETABLE_TITLE))
        check(clock_text or name in DIRECTIONS, f"{name!r} was announced across game midnight")


ALERT_TITLE = re.compile(r"^ムーンゲート: (.+)$")
ALERT_BODY = re.compile(r"^(\d\d:\d\d に開門（あと \d+ 分）、\d\d:\d\d に閉門|開門中、\d\d:\d\d に閉門（あと \d+ 分）)$")


def await_notification(pid, ready_file, seconds, alert=False):
    """Listens as a screen reader does for windows and controls that show themselves, and reports the first
    notification of the program that does, with what it reads of it."""
    heard = []
    loop = GLib.MainLoop()

    def on_showing(event):
        source = event.source
        try:
            if event.detail1 != 1 or source.get_role() != Atspi.Role.NOTIFICATION:
                return
            if source.get_process_id() != pid:
                return
            heard.append((source.get_name(), [name for _, name, _ in read_window(source)]))
        except GLib.Error:
            return
        loop.quit()

    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    with open(ready_file, "w") as ready:
        ready.write("listening\n")
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    listener.deregister("object:state-changed:showing")
    if not heard:
        print(f"FAIL: no notification of pid {pid} showed itself within {seconds} s")
        return 1
    title, texts = heard[0]
    print(f"notification {title!r} showed itself:", " | ".join(t.replace("\n", " / ") for t in texts))
    if alert:
        check(ALERT_TITLE.match(title), f"the notice is titled {title!r}")
        check(len(texts) == 2 and texts[0] == title and ALERT_BODY.match(texts[1]),
              f"the notice reads {texts}, expected its title and the times of the opening")
        for failure in failures:
            print("FAIL:", failure)
        return 1 if failures else 0
    check(title == "曜日効果", f"the notification is titled {title!r}")
    check(len(texts) == 2 and texts[0] in WEEKDAYS and texts[1].startswith("・"),
          f"the notification reads {texts}, expected a weekday and its effects")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def main():
    if sys.argv[1] == "--notification":
        alert = len(sys.argv) > 5 and sys.argv[5] == "alert"
        return await_notification(int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), alert)
    pid, ini = int(sys.argv[1]), sys.argv[2]
    names = destinations(ini)
    check(len(names) == 21, f"the settings file holds {len(names)} destinations, expected 21")
    app = application(pid, 10)
    if app is None:
        print(f"FAIL: no application of pid {pid} on the accessibility bus within 10 s")
        return 1

    # The four windows are up once the bus lists them; then each is read once.
    wanted = ("strip", "timetable", "popup", "version")
    deadline = time.monotonic() + 10
    windows = {}
    while time.monotonic() < deadline and len(windows) < len(wanted):
        windows = {}
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            title = window.get_name() or ""
            if not showing(window):
                continue
            if STRIP_TITLE.match(title):
                windows["strip"] = window
            elif TIMETABLE_TITLE.match(title):
                windows["timetable"] = window
            elif title == "曜日効果":
                windows["popup"] = window
            elif title == "Version info. of Horaweld":
                windows["version"] = window
        time.sleep(0.05)
    missing = [w for w in wanted if w not in windows]
    if missing:
        print(f"FAIL: the bus lists no {', '.join(missing)} window; it lists {window_titles(app)}")
        return 1

    # The popup first: it goes away by itself five seconds after it opened.
    popup = read_window(windows["popup"])
    check_version(windows["version"])
    weekday = check_strip(windows["strip"], names)
    check_timetable(windows["timetable"], names)
    check_popup(windows["popup"], popup, weekday)
    listen_for_renames(app, 25)

    for failure in dict.fromkeys(failures):
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
