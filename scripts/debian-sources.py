#!/usr/bin/env python3
"""Prints deb-src entries for the Debian archive this machine installs binary packages from.

Reads apt's own source files (/etc/apt/sources.list, and sources.list.d's .list and .sources files) and writes the
entries of the main archive again with the type deb-src, in the format the machine uses: deb822 stanzas when the
archive is named in a .sources file, one-line entries otherwise. Prints nothing when no such archive is found.
The security archive is left out: it carries only the packages it has fixed.
"""
import glob
import os
import sys

APT = os.environ.get("HORAWELD_APT_DIR", "/etc/apt")


def is_main_archive(uri, suite):
    return "debian" in uri and "security" not in uri and "security" not in suite


def one_line_entries(path):
    entries = []
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    except OSError:
        return entries
    for line in lines:
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb "):
            continue
        rest = line[4:].strip()
        options = ""
        if rest.startswith("["):
            end = rest.find("]")
            if end < 0:
                continue
            options, rest = rest[: end + 1], rest[end + 1 :].strip()
        fields = rest.split()
        if len(fields) < 2 or not is_main_archive(fields[0], fields[1]):
            continue
        entries.append(" ".join(["deb-src"] + ([options] if options else []) + fields))
    return entries


def deb822_stanzas(path):
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return []
    stanzas, current, key = [], [], None
    for raw in text.splitlines() + [""]:
        if raw.startswith("#"):
            continue
        if not raw.strip():
            if current:
                stanzas.append(current)
            current, key = [], None
            continue
        if raw[0] in " \t" and key is not None:
            current[-1] = (key, current[-1][1] + "\n" + raw)
            continue
        if ":" in raw:
            key, value = raw.split(":", 1)
            current.append((key.strip(), value.strip()))
    out = []
    for fields in stanzas:
        values = {k.lower(): v for k, v in fields}
        if "deb" not in values.get("types", "").split() or values.get("enabled", "yes").lower() == "no":
            continue
        uris = values.get("uris", "").split()
        suites = [s for s in values.get("suites", "").split() if "security" not in s]
        if not suites or not any(is_main_archive(u, suites[0]) for u in uris):
            continue
        lines = []
        for k, v in fields:
            if k.lower() == "types":
                v = "deb-src"
            elif k.lower() == "suites":
                v = " ".join(suites)
            elif k.lower() == "enabled":
                continue
            lines.append(f"{k}: {v}")
        out.append("\n".join(lines))
    return out


def main():
    stanzas = []
    for path in sorted(glob.glob(os.path.join(APT, "sources.list.d", "*.sources"))):
        stanzas += deb822_stanzas(path)
    if stanzas:
        print("\n\n".join(stanzas))
        return 0
    lines = one_line_entries(os.path.join(APT, "sources.list"))
    for path in sorted(glob.glob(os.path.join(APT, "sources.list.d", "*.list"))):
        lines += one_line_entries(path)
    if lines:
        print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
