#!/usr/bin/env bash
# Makes the Windows archive: the program, the delivered settings file (code page 932, byte for byte), a short
# Japanese README and the licence texts, in one folder named after the release.
# Usage: scripts/package-windows.sh EXE INI RESOURCES_DIR QT_PREFIX VERSION ZIP
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: $0 EXE INI RESOURCES_DIR QT_PREFIX VERSION ZIP" >&2; exit 2; }
exe=$1 ini=$2 resources=$3 qt=$4 version=$5 zip=$6

stage=$(mktemp -d "$(dirname "$zip")/.zip-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
folder=$stage/Horaweld-$version
mkdir "$folder"

# Texts for Notepad: CRLF line ends; the Japanese one in UTF-8 with a byte order mark, which every Notepad since
# Windows XP reads as UTF-8 (without it, older ones take the file for Shift JIS).
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1"; }
cp "$exe" "$folder/horaweld.exe"
cp "$ini" "$folder/Horaweld.ini"
{ printf '\357\273\277'; crlf "$resources/README.txt"; } >"$folder/README.txt"
crlf "$resources/LICENSE.txt" >"$folder/LICENSE.txt"

# Qt's terms: its own copies of the licence texts where its source carried them, Debian's otherwise (the same
# texts), and the copyright notices of Qt and its bundled libraries as Debian's source lists them.
licence() {
  local name=$1 fallback=$2
  if [ -f "$qt/share/horaweld/qt-licenses/$name" ]; then crlf "$qt/share/horaweld/qt-licenses/$name"; else crlf "$fallback"; fi
}
licence LGPL-3.0-only.txt /usr/share/common-licenses/LGPL-3 >"$folder/Qt-LGPL-3.0.txt"
licence GPL-3.0-only.txt /usr/share/common-licenses/GPL-3 >"$folder/GPL-3.0.txt"
if [ -f "$qt/share/horaweld/qt-debian-copyright" ]; then
  crlf "$qt/share/horaweld/qt-debian-copyright" >"$folder/Qt-COPYRIGHT.txt"
fi
stamp=$qt/.horaweld-complete
source_version=$(sed -n 's/^qt6-base source package //p' "$stamp" 2>/dev/null || true)
configure=$(sed -n 's/^configure -prefix [^ ]* //p' "$stamp" 2>/dev/null | sed 's/ -DCMAKE_TOOLCHAIN_FILE=[^ ]*/ -DCMAKE_TOOLCHAIN_FILE=cmake\/mingw-w64-x86_64.cmake/' || true)
# A Qt of the builder's own (not made by scripts/build-qt-windows.sh): the notice says so instead of naming
# Debian's source, and whoever built it answers for its source.
# A line break inside the configure line keeps the notice readable.
configure=$(printf '%s' "$configure" | fold -s -w 100 | sed '2,$s/^/        /' | sed 's/ *$/ \\/;$s/ \\$//')
HORAWELD_QT_SOURCE_VERSION=$source_version HORAWELD_QT_CONFIGURE=$configure python3 -c '
import os, sys
text = open(sys.argv[1], encoding="utf-8").read()
if not os.environ["HORAWELD_QT_SOURCE_VERSION"] or not os.environ["HORAWELD_QT_CONFIGURE"]:
    head, rest = text.split("The source of Qt\n", 1)
    text = head + ("The source of Qt\n----------------\nThis horaweld.exe was linked with a Qt built by whoever "
                   "built the program, not with the one\nmake windows builds; its source is theirs to give.\n\n"
                   "Rebuilding and relinking\n" + rest.split("Rebuilding and relinking\n", 1)[1])
for key in ("HORAWELD_QT_SOURCE_VERSION", "HORAWELD_QT_CONFIGURE"):
    text = text.replace("@" + key + "@", os.environ[key])
sys.stdout.write(text)' "$resources/Qt-NOTICE.txt" >"$stage/notice"
crlf "$stage/notice" >"$folder/Qt-NOTICE.txt"
rm "$stage/notice"

# The same archive from the same files: fixed times, no extra attributes, names in a stable order.
find "$folder" -exec touch -d "@${SOURCE_DATE_EPOCH:-$(stat -c %Y "$exe")}" {} +
(cd "$stage" && find "Horaweld-$version" -type f | LC_ALL=C sort | zip -X -q -@ "$stage/out.zip")
mv "$stage/out.zip" "$zip"
