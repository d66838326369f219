#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows, static, from Debian's own qt6-base source package, once per machine, and
# prints the folder it is installed in. The folder lives in the user's cache, never in a clone:
#   ${XDG_CACHE_HOME:-~/.cache}/horaweld/qt-6.4.2-mingw-static-<hash of the configure line and the toolchain file>
# A complete folder is used as it is. A missing or half-made one is built again: in a temporary folder beside it,
# renamed into place only when the installation is whole, under a lock so that two builds never run at once.
# Needs what `scripts/setup-debian.sh windows` installs (the cross compilers, the host's Qt tools, the source
# entries). HORAWELD_JOBS sets the build's parallelism (default: the processors this process may use).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
version=6.4.2
# Widgets and what they stand on, nothing else. Debian's source drops wintab, so tablet events go; the fonts are
# drawn by Windows (DirectWrite, GDI) with FreeType beside them for what those lack.
configure_line=(-xplatform win32-g++ -qt-host-path /usr -release -static -static-runtime
  -nomake examples -nomake tests -no-opengl -no-dbus
  -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent -no-feature-xml
  -no-feature-tabletevent -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -no-icu)
host_cmake=/usr/lib/x86_64-linux-gnu/cmake
cmake_line=(-G Ninja "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake")

# The toolchain file counts by its content: every clone of the same revision shares one Qt.
hash=$({ printf '%s\n' "$version" "${configure_line[@]}" -G Ninja "$host_cmake"; cat "$toolchain"; } |
  sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/horaweld
name=qt-$version-mingw-static-$hash
prefix=$cache/$name
stamp=$prefix/.horaweld-complete

complete() {
  [ -f "$stamp" ] && [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$prefix/lib/libQt6Widgets.a" ] &&
    [ -f "$prefix/plugins/platforms/libqwindows.a" ]
}

if complete; then
  echo "$prefix"
  exit 0
fi

case "$prefix" in
  "$repo"/*) echo "The Qt cache $prefix would be inside the clone; set XDG_CACHE_HOME elsewhere." >&2; exit 1 ;;
esac

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
if ! flock -n 9; then
  echo "Waiting for the Qt build already running ($cache/$name.lock)..." >&2
  flock 9
fi
# The other build may have finished it while we waited.
if complete; then
  echo "$prefix"
  exit 0
fi

# What a stopped build left: its temporary folder, or an installation missing its parts.
rm -rf "$cache/.$name".* "$prefix"

work=$(mktemp -d "$cache/.$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=${HORAWELD_JOBS:-$(nproc)}
log=$work/build.log
echo "Building Qt $version for Windows into $prefix (once; the log is $log while it runs)" >&2
started=$(date +%s)

# apt-get verifies the source package's signature against the archive's keys and unpacks it with dpkg-source.
(cd "$work" && apt-get source -qq "qt6-base" >"$log" 2>&1) || { cat "$log" >&2; exit 1; }
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$version*" | head -n 1)
if [ -z "$src" ] || [ ! -x "$src/configure" ]; then
  echo "apt-get source qt6-base gave no Qt $version source tree; see $log" >&2
  ls "$work" >&2
  exit 1
fi
source_version=$(cd "$work" && ls qt6-base_*.dsc | sed 's/^qt6-base_\(.*\)\.dsc$/\1/')

mkdir "$work/build"
cd "$work/build"
# The installation names its final folder; it is staged under DESTDIR and then moved there in one rename.
if ! "$src/configure" -prefix "$prefix" "${configure_line[@]}" -- "${cmake_line[@]}" >>"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "Qt's configure failed; the whole log: $log (kept in ${work}.failed.log)" >&2
  cp "$log" "$work.failed.log"
  exit 1
fi
configured=$(date +%s)
if ! cmake --build . --parallel "$jobs" >>"$log" 2>&1 || ! DESTDIR="$work/stage" cmake --install . >>"$log" 2>&1; then
  tail -n 60 "$log" >&2
  cp "$log" "$work.failed.log"
  echo "Qt's build failed; the whole log is kept in ${work}.failed.log" >&2
  exit 1
fi
built=$(date +%s)

# The licence texts go with the installation: the Windows archive carries Qt's.
mkdir -p "$work/stage$prefix/share/horaweld"
if [ -d "$src/LICENSES" ]; then
  cp -r "$src/LICENSES" "$work/stage$prefix/share/horaweld/qt-licenses"
fi
cp "$src/debian/copyright" "$work/stage$prefix/share/horaweld/qt-debian-copyright" 2>/dev/null || true
{
  echo "qt6-base source package $source_version"
  echo "configure -prefix $prefix ${configure_line[*]} -- ${cmake_line[*]}"
  echo "configure $((configured - started)) s, build and install $((built - configured)) s, $jobs jobs"
} >"$work/stage$prefix/.horaweld-complete"
mv "$work/stage$prefix" "$prefix"
echo "Qt $version for Windows built in $((built - started)) s: $prefix" >&2
echo "$prefix"
