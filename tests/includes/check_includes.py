#!/usr/bin/env python3
"""Checks which folders of the project may include which, and prints every include that breaks a rule as
file:line, the include, and the rule.

The rules:
  platform  A file under src/platform/ includes no project header outside src/platform/: the toolkit layer stands
            below everything else, so the windows and the logic can be built on it and never the other way round.
  rooms     Every file of src/platform/ lies in one of its rooms, and includes project headers only of the rooms
            its own room stands on (ROOMS below): system/ at the bottom, widgets/ on it, windowing/ on those,
            desktop/ on top; x11/ and fallback/ each answer windowing/ and include neither each other nor
            desktop/; win/ answers windowing/ and desktop/ on Windows (and so may include desktop/), and includes
            neither x11/ nor fallback/. Outside src/platform/, only the window-system tests (tests/x11/) include
            x11/, fallback/ or win/, and the Windows tests (tests/win/) win/.
  loops     No include loop inside src/platform/: a header and the source file of the same name count as one
            piece, and no piece includes, directly or through others, a piece that includes it.
  settings  A file under src/settings/ includes project headers of src/settings/ and src/platform/system/ only.
  app       Nothing includes src/app/ (the command line and main.cpp, the top of the program) but src/app/
            itself and the tests (tests/).
  core      No file compiled into horaweld_core (its sources, those of the project libraries it links, and every
            project header they include, directly or through other headers) includes a Qt Widgets header:
            <QtWidgets/...>, <QtWidgets>, or a header that Qt installs in its QtWidgets folder (<QWidget>,
            <qlabel.h>, ...). The core is the part that runs and is tested without a display.
  strip     Only the strip itself (src/strip/), src/app/main.cpp, which starts it, and the strip's own tests include
            src/strip/. The strip's own tests are the window tests (tests/ui/, tests/x11/), which drive the strip
            and reach every other window through its menu as a user does, and a unit test named after a strip file
            (tests/unit/test_ScreenEdges.cpp for src/strip/ScreenEdges.h). Any other window gets what it needs of
            the strip handed in, so that the top window is the only one that knows all the others.

Usage: check_includes.py --root SOURCE_DIR --sources-dir DIR --widgets-include DIRS
  SOURCE_DIR  the project's top folder
  DIR         a folder of *.sources files, one per library linked into horaweld_core: the library's source folder
              on the first line, then its sources, one a line (CMake writes them)
  DIRS        Qt Widgets' include folders, separated by ':' (the one named QtWidgets is used)
Exit status: 0 when every include keeps the rules, 1 when one does not, 2 when the check cannot be made.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SCANNED_FOLDERS = ("src", "tests", "bench")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")

# The rooms of src/platform/ and the rooms each may include, its own among them.
ROOMS = {
    "system": {"system"},
    "widgets": {"system", "widgets"},
    "windowing": {"system", "widgets", "windowing"},
    "desktop": {"system", "widgets", "windowing", "desktop"},
    "x11": {"system", "widgets", "windowing", "x11"},
    "fallback": {"system", "widgets", "windowing", "fallback"},
    "win": {"system", "widgets", "windowing", "desktop", "win"},
}
PER_SYSTEM_ROOMS = ("x11", "fallback", "win")
# The tests that reach past windowing/ into one system's own calls.
WINDOW_SYSTEM_TESTS = {"x11": ("tests/x11/",), "fallback": ("tests/x11/",), "win": ("tests/x11/", "tests/win/")}

RULE_TEXT = {
    "platform": "src/platform/ includes no project header outside src/platform/",
    "room": "every file of src/platform/ lies in one of its rooms (" + ", ".join(f"{r}/" for r in ROOMS) + ")",
    "settings": "src/settings/ includes project headers of src/settings/ and src/platform/system/ only",
    "app": "only src/app/ and the tests include src/app/",
    "core": "nothing compiled into horaweld_core includes Qt Widgets",
    "strip": "only src/strip/, src/app/main.cpp and the strip's own tests include src/strip/",
}




def code_lines(path):
    """The file's lines with comments blanked, so that an include in a comment is not taken for one."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    out = []
    in_block = False
    for line in text.split("\n"):
        kept = []
        i = 0
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_block = False
                    i = end + 2
            elif line.startswith("/*", i):
                in_block = True
                i += 2
            elif line.startswith("//", i):
                break
            else:
                kept.append(line[i])
                i += 1
        out.append("".join(kept))
    return out


def includes_of(path):
    """(line number, bracket, name) of every include of the file."""
    found = []
    for number, line in enumerate(code_lines(path), start=1):
        m = INCLUDE.match(line)
        if m:
            found.append((number, m.group(1), m.group(2).strip()))
    return found


class Project:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.src = os.path.join(self.root, "src")
        self.tests = os.path.join(self.root, "tests")

    def rel(self, path):
        return os.path.relpath(path, self.root).replace(os.sep, "/")

    def resolve(self, including, bracket, name):
        """The project file an include names, or None for a system, Qt or generated header."""
        candidates = []
        if bracket == '"':
            candidates.append(os.path.dirname(including))
        candidates += [self.src, self.tests]
        for folder in candidates:
            path = os.path.realpath(os.path.join(folder, name))
            if os.path.isfile(path) and path.startswith(self.root + os.sep):
                return path
        return None

    def files(self):
        for top in SCANNED_FOLDERS:
            for folder, _, names in os.walk(os.path.join(self.root, top)):
                for name in sorted(names):
                    if name.endswith(SOURCE_SUFFIXES):
                        yield os.path.realpath(os.path.join(folder, name))


def under(path, folder):
    return path.startswith(folder.rstrip("/") + "/")


def widgets_headers(dirs):
    """Names of the headers in Qt's QtWidgets include folder, without any that QtCore has too."""
    folder = next((d for d in dirs if os.path.basename(d.rstrip("/")) == "QtWidgets" and os.path.isdir(d)), None)
    if folder is None:
        return None
    names = set(os.listdir(folder))
    core = os.path.join(os.path.dirname(folder.rstrip("/")), "QtCore")
    if os.path.isdir(core):
        names -= set(os.listdir(core))
    return names


def core_sources(project, sources_dir):
    """The project's own files among the sources of the libraries linked into horaweld_core (generated ones,
    such as moc's, include nothing that their sources do not)."""
    result = []
    for name in sorted(os.listdir(sources_dir)):
        if not name.endswith(".sources"):
            continue
        with open(os.path.join(sources_dir, name), encoding="utf-8") as f:
            lines = [line.strip() for line in f if line.strip()]
        if not lines:
            continue
        base, entries = lines[0], lines[1:]
        for entry in entries:
            path = os.path.realpath(entry if os.path.isabs(entry) else os.path.join(base, entry))
            if os.path.isfile(path) and under(path, project.src):
                result.append(path)
    return result


def may_include_strip(project, path):
    rel = project.rel(path)
    if rel == "src/app/main.cpp" or rel.startswith(("src/strip/", "tests/ui/", "tests/x11/")):
        return True
    m = re.fullmatch(r"tests/unit/test_(\w+)\.cpp", rel)
    return bool(m) and any(
        os.path.isfile(os.path.join(project.src, "strip", m.group(1) + suffix)) for suffix in (".h", ".cpp"))


def room_of(project, path):
    """The room of src/platform/ that holds path: its name, "" for a file of src/platform/ in no room, or None
    for a file outside src/platform/."""
    platform = os.path.join(project.src, "platform")
    if not under(path, platform):
        return None
    first = os.path.relpath(path, platform).replace(os.sep, "/").split("/")[0]
    return first if first in ROOMS else ""


def piece_of(path):
    """A header and the source file of the same name in the same folder are one piece."""
    return os.path.splitext(path)[0]


def check_rooms(project, path, number, shown, target, violations):
    room, target_room = room_of(project, path), room_of(project, target)
    if room == "":
        return  # the file itself is reported
    if room is not None and target_room is None:
        violations.append((path, number, shown, "platform", ""))
    elif room and target_room and target_room not in ROOMS[room]:
        violations.append((path, number, shown, "room:" + room, ""))
    elif room is None and target_room in PER_SYSTEM_ROOMS and \
            not project.rel(path).startswith(WINDOW_SYSTEM_TESTS.get(target_room, ())):
        violations.append((path, number, shown, "system:" + target_room, ""))


def find_loops(project, edges, violations):
    """Every include between pieces of src/platform/ that lies on a loop, with the loop it closes."""
    graph = {}
    for source, target, _, _ in edges:
        graph.setdefault(source, set()).add(target)

    def path_back(start, goal):
        # The shortest chain of pieces from start to goal, both included; None when there is none.
        before = {start: None}
        queue = [start]
        while queue:
            piece = queue.pop(0)
            if piece == goal:
                chain = []
                while piece is not None:
                    chain.append(piece)
                    piece = before[piece]
                return chain[::-1]
            for following in sorted(graph.get(piece, ())):
                if following not in before:
                    before[following] = piece
                    queue.append(following)
        return None

    reported = set()
    for source, target, path, (number, shown) in sorted(edges, key=lambda e: (project.rel(e[2]), e[3][0])):
        chain = path_back(target, source)
        if chain is None or frozenset(chain) in reported:
            continue  # one report for each loop, at the first of its includes
        reported.add(frozenset(chain))
        names = [os.path.relpath(p, os.path.join(project.src, "platform")).replace(os.sep, "/") for p in
                 [source] + chain]
        violations.append((path, number, shown, "loops", " (loop: " + " -> ".join(names) + ")"))


def check(project, widgets, core):
    violations = []  # (file, line, include text, rule, note)
    settings = os.path.join(project.src, "settings")
    strip = os.path.join(project.src, "strip")
    app = os.path.join(project.src, "app")
    system_room = os.path.join(project.src, "platform", "system")
    piece_edges = []  # (piece, piece included, file, (line, include text)) inside src/platform/

    for path in project.files():
        if room_of(project, path) == "":
            violations.append((path, 1, "", "room", ""))
        for number, bracket, name in includes_of(path):
            target = project.resolve(path, bracket, name)
            if target is None or not under(target, project.src):
                continue
            shown = bracket + name + ('"' if bracket == '"' else ">")
            check_rooms(project, path, number, shown, target, violations)
            if room_of(project, path) is not None and room_of(project, target) is not None and \
                    piece_of(path) != piece_of(target):
                piece_edges.append((piece_of(path), piece_of(target), path, (number, shown)))
            if under(path, settings) and not (under(target, settings) or under(target, system_room)):
                violations.append((path, number, shown, "settings", ""))
            if under(target, app) and not (under(path, app) or under(path, project.tests)):
                violations.append((path, number, shown, "app", ""))
            if under(target, strip) and not may_include_strip(project, path):
                violations.append((path, number, shown, "strip", ""))
    find_loops(project, piece_edges, violations)

    # Everything compiled into the core: its sources and the project headers they reach.
    reached_from = {}
    pending = []
    for source in core:
        if source not in reached_from:
            reached_from[source] = None
            pending.append(source)
    while pending:
        path = pending.pop()
        for number, bracket, name in includes_of(path):
            target = project.resolve(path, bracket, name)
            if target is not None:
                if target not in reached_from:
                    reached_from[target] = reached_from[path] or path
                    pending.append(target)
                continue
            if name.split("/", 1)[0] == "QtWidgets" or ("/" not in name and name in widgets):
                origin = reached_from[path]
                note = "" if origin is None else f" (reached from {project.rel(origin)})"
                shown = bracket + name + ('"' if bracket == '"' else ">")
                violations.append((path, number, shown, "core", note))

    return sorted(set(violations), key=lambda v: (project.rel(v[0]), v[1], v[3]))


def rule_text(rule):
    kind, _, room = rule.partition(":")
    if kind == "room" and room:
        allowed = ", ".join(f"{r}/" for r in ROOMS if r in ROOMS[room] and r != room)
        return f"src/platform/{room}/ includes project headers of itself" + (f" and {allowed}" if allowed else "") + \
            " only"
    if kind == "system":
        tests = " and ".join(WINDOW_SYSTEM_TESTS.get(room, ()))
        return f"outside src/platform/, only the tests in {tests} include src/platform/{room}/"
    if kind == "loops":
        return "no include loop inside src/platform/"
    return RULE_TEXT[rule]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--sources-dir", required=True)
    parser.add_argument("--widgets-include", required=True)
    args = parser.parse_args()

    project = Project(args.root)
    widgets = widgets_headers([d for d in args.widgets_include.split(":") if d])
    if widgets is None:
        print(f"include rules: no QtWidgets folder among '{args.widgets_include}'", file=sys.stderr)
        return 2
    core = core_sources(project, args.sources_dir)
    if not core:
        print(f"include rules: no sources of horaweld_core in {args.sources_dir}", file=sys.stderr)
        return 2

    violations = check(project, widgets, core)
    for path, number, shown, rule, note in violations:
        what = f"#include {shown}{note}" if shown else "the file"
        print(f"{project.rel(path)}:{number}: {what}: {rule_text(rule)}")
    scanned = sum(1 for _ in project.files())
    if violations:
        print(f"include rules: {len(violations)} include(s) break a rule ({scanned} files checked)")
        return 1
    print(f"include rules: {scanned} files checked, the {len(core)} sources of horaweld_core followed through their "
          "includes, every include keeps the rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
