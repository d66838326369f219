#!/usr/bin/env bash
# Builds the Debian package with Debian's own tools (dpkg-buildpackage, debhelper) in a clean copy of the source
# under build/deb/, puts the .deb and lintian's report of it in build/, and says where. A package built from the
# same source before is kept, so the end-to-end test and `make deb` share one build.
# Usage: scripts/build-deb.sh [JOBS]
set -euo pipefail

root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${1:-$(nproc 2>/dev/null || echo 2)}
for tool in dpkg-buildpackage dpkg-parsechangelog dpkg-architecture dh lintian; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is missing (scripts/setup-debian.sh deb installs it)" >&2; exit 1; }
done

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
name=horaweld_${version}_${arch}
deb=$root/build/$name.deb
report=$root/build/$name.lintian
work=$root/build/deb
source=$work/horaweld-$version

# The source as the work tree holds it (changes not yet committed included), without the build folder or any file
# git ignores; without git, everything but build/.
list_sources() {
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [ -f "$root/$file" ] && printf '%s\0' "$file"; done
  else
    (cd "$root" && find . -path ./build -prune -o -type f -printf '%P\0')
  fi
}
mkdir -p "$root/build"
files=$work.files
list_sources | LC_ALL=C sort -z >"$files.new"
# A package is built anew only when a file of the source changed (names, modes and contents).
stamp=$(cd "$root" && xargs -0 -r stat -c '%n %a' <"$files.new" | sha256sum | cut -c1-64)-$(cd "$root" && xargs -0 -r sha256sum <"$files.new" | sha256sum | cut -c1-64)
if [ -f "$deb" ] && [ -f "$report" ] && [ "$(cat "$deb.source" 2>/dev/null)" = "$stamp" ]; then
  rm -f -- "$files.new"
  echo "Debian package (up to date): $deb"
  exit 0
fi

rm -rf -- "$work"
mkdir -p "$source"
mv -- "$files.new" "$files"
(cd "$root" && tar --null -T "$files" -cf -) | (cd "$source" && tar -xf -)
rm -f -- "$files"

echo "Building the Debian package in $source ..."
log=$work/build.log
if ! (cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $log" >&2
  exit 1
fi
rm -f -- "$deb" "$report" "$deb.source"
cp -- "$work/$name.deb" "$deb"

# Errors and warnings fail the build; the other tags are shown.
# (Its note on running as root goes to the standard error, which is not part of the report.)
status=0
lintian --fail-on error,warning --display-info "$deb" >"$report" 2>"$work/lintian.stderr" || status=$?
grep -v 'running with root privileges' "$work/lintian.stderr" >&2 || true
if [ -s "$report" ]; then
  echo "lintian:"
  sed 's/^/  /' "$report"
else
  echo "lintian: no tags"
fi
[ "$status" -eq 0 ] || { echo "build-deb: lintian found errors or warnings in $deb" >&2; exit 1; }
echo "$stamp" >"$deb.source"
echo "Debian package: $deb"
