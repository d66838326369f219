#!/usr/bin/env python3
"""The Windows build's helper scripts: the source entries the set-up adds for Debian's archive, and the Qt
cache that build-qt-windows.sh reuses or refuses. Each case works in its own temporary folder."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCES = ROOT / "scripts" / "debian-sources.py"
BUILD_QT = ROOT / "scripts" / "build-qt-windows.sh"

MAIN_822 = """Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""
SECURITY_822 = """Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"""
MAIN_822_SRC = """Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"""


class DebianSources(unittest.TestCase):
    # (what the case tries, {file under /etc/apt: content}, expected output)
    CASES = [
        ("deb822: the main archive again as deb-src, the security archive left out",
         {"sources.list.d/debian.sources": MAIN_822 + "\n" + SECURITY_822}, MAIN_822_SRC),
        ("deb822: a stanza switched off is not copied",
         {"sources.list.d/debian.sources": MAIN_822 + "Enabled: no\n"}, ""),
        ("deb822: an archive that is no Debian one is not copied",
         {"sources.list.d/node.sources": "Types: deb\nURIs: https://deb.nodesource.com/node_20.x\n"
                                         "Suites: nodistro\nComponents: main\n"}, ""),
        ("deb822: a suite list with the security suite keeps only the others",
         {"sources.list.d/x.sources": "Types: deb\nURIs: http://mirror.example/debian\n"
                                      "Suites: bookworm bookworm-security\nComponents: main contrib\n"},
         "Types: deb-src\nURIs: http://mirror.example/debian\nSuites: bookworm\nComponents: main contrib"),
        ("one-line: options kept, security and comments left out",
         {"sources.list": "deb [signed-by=/k.gpg arch=amd64] http://deb.debian.org/debian bookworm main\n"
                          "deb http://security.debian.org/debian-security bookworm-security main\n"
                          "# deb http://deb.debian.org/debian sid main\n"
                          "deb-src http://deb.debian.org/debian trixie main\n"},
         "deb-src [signed-by=/k.gpg arch=amd64] http://deb.debian.org/debian bookworm main"),
        ("one-line: entries of sources.list.d after sources.list",
         {"sources.list": "", "sources.list.d/a.list": "deb http://ftp.jp.debian.org/debian bookworm main\n"},
         "deb-src http://ftp.jp.debian.org/debian bookworm main"),
        ("deb822 wins over one-line entries of the same machine",
         {"sources.list": "deb http://ftp.jp.debian.org/debian bookworm main\n",
          "sources.list.d/debian.sources": MAIN_822}, MAIN_822_SRC),
        ("nothing to copy: no output", {"sources.list": "# empty\n"}, ""),
        ("unreadable bytes are no reason to fail",
         {"sources.list": "\udcff\ndeb http://deb.debian.org/debian bookworm main\n"},
         "deb-src http://deb.debian.org/debian bookworm main"),
    ]

    def test_cases(self):
        for what, files, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as apt:
                for name, text in files.items():
                    path = pathlib.Path(apt, name)
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_bytes(text.encode("utf-8", "surrogateescape"))
                result = subprocess.run([sys.executable, str(SOURCES)], env={**os.environ, "HORAWELD_APT_DIR": apt},
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.strip(), expected)


class QtCache(unittest.TestCase):
    def run_script(self, cache):
        return subprocess.run(["bash", str(BUILD_QT)], env={**os.environ, "XDG_CACHE_HOME": str(cache)},
                              capture_output=True, text=True, timeout=30, stdin=subprocess.DEVNULL)

    def test_complete_cache_is_used_as_it_is(self):
        with tempfile.TemporaryDirectory() as cache:
            name = self.cache_name()
            prefix = pathlib.Path(cache, "horaweld", name)
            for part in ("lib/cmake/Qt6/Qt6Config.cmake", "lib/libQt6Widgets.a", "plugins/platforms/libqwindows.a",
                         ".horaweld-complete"):
                (prefix / part).parent.mkdir(parents=True, exist_ok=True)
                (prefix / part).write_text("x")
            before = sorted(p.relative_to(cache) for p in pathlib.Path(cache).rglob("*"))
            result = self.run_script(cache)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout.strip(), str(prefix))
            self.assertEqual(result.stderr, "")
            self.assertEqual(sorted(p.relative_to(cache) for p in pathlib.Path(cache).rglob("*")), before)

    def test_cache_inside_the_clone_is_refused(self):
        with tempfile.TemporaryDirectory(dir=ROOT / "build" if (ROOT / "build").is_dir() else ROOT) as inside:
            result = self.run_script(inside)
            self.assertEqual(result.returncode, 1)
            self.assertIn("inside the clone", result.stderr)
            self.assertEqual(list(pathlib.Path(inside).iterdir()), [])

    @staticmethod
    def cache_name():
        # The same name as the script computes: qt-<version>-mingw-static-<hash>, read from its own lines.
        script = BUILD_QT.read_text()
        probe = script.split("\ncache=", 1)[0] + '\necho "qt-$version-mingw-static-$hash"\n'
        return subprocess.run(["bash", "-c", probe, str(BUILD_QT)], capture_output=True, text=True,
                              check=True).stdout.strip()


if __name__ == "__main__":
    unittest.main()
