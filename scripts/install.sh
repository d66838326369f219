#!/usr/bin/env bash
# Installs Horaweld as a self-contained program folder and a desktop launcher for the user who runs it.
# Usage: scripts/install.sh <horaweld binary> [PREFIX]
#   PREFIX (default $HOME/.local/opt/horaweld) receives the program, the delivered Horaweld.ini (only when none is
#   there yet: a re-install keeps the user's file byte for byte) and the icon horaweld.png; the launcher
#   horaweld.desktop goes to ${XDG_DATA_HOME:-$HOME/.local/share}/applications.
# The program keeps its settings beside itself, so PREFIX must be a folder of the user's own: one that the user
# owns and can write, and that no other user can write. Anything else is refused before anything is installed.
set -euo pipefail

die() {
  printf 'install: %s\n' "$*" >&2
  exit 1
}

binary=${1:?usage: $0 <horaweld binary> [PREFIX]}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
resources=$(dirname -- "$here")/resources
[ -n "${HOME:-}" ] || die "HOME is not set"
prefix=$HOME/.local/opt/horaweld
if [ $# -ge 2 ]; then
  prefix=$2
  [ -n "$prefix" ] || die "PREFIX is empty; leave it out for $HOME/.local/opt/horaweld"
fi

[ -f "$binary" ] && [ -x "$binary" ] || die "no program at $binary (build it first: make build)"
for file in Horaweld.ini horaweld.png; do
  [ -f "$resources/$file" ] || die "$resources/$file is missing"
done

# The launcher names the folder in UTF-8 text, one line per key: a name it cannot hold is refused.
valid_name() {
  case $1 in *[[:cntrl:]]*) return 1 ;; esac
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1
}

case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
valid_name "$prefix" || die "the folder '$prefix' has a name a desktop launcher cannot hold (control characters or no UTF-8)"
# A launcher writes a literal % as %%, but some desktops look for the program before they undo that.
case $prefix in *%*) die "the folder '$prefix' has a % in its name, from which some desktops cannot start the program" ;; esac

# The applications folder; a relative XDG_DATA_HOME is to be ignored.
data_home=${XDG_DATA_HOME:-}
case $data_home in /*) ;; *) data_home=$HOME/.local/share ;; esac
applications=$data_home/applications
valid_name "$applications" || die "the folder '$applications' has a name a desktop launcher cannot hold"

me=$(id -u)
# own_folder DIR: DIR is a folder that this user owns and can write, and others cannot write.
own_folder() {
  local dir=$1 probe
  [ -d "$dir" ] || { printf 'install: %s is not a folder\n' "$dir" >&2; return 1; }
  [ "$(stat -L -c %u -- "$dir")" = "$me" ] || {
    printf 'install: %s belongs to another user; the program keeps its settings beside itself, so its folder must be your own\n' "$dir" >&2
    return 1
  }
  case $(stat -L -c %A -- "$dir") in
    ????????w?) printf 'install: %s can be written by every user; the program and its settings need a folder of your own\n' "$dir" >&2; return 1 ;;
  esac
  # Writable for real: permission bits say nothing to root, nor of a read-only file system.
  probe=$(mktemp -p "$dir" .horaweld-probe.XXXXXX 2>/dev/null) || {
    printf 'install: cannot write in %s; the program keeps its settings beside itself, so its folder must be writable by you\n' "$dir" >&2
    return 1
  }
  rm -f -- "$probe"
}

# make_folder DIR: DIR exists afterwards, made by this user if it was missing.
make_folder() {
  [ -e "$1" ] || [ -L "$1" ] || mkdir -p -- "$1" 2>/dev/null || {
    printf 'install: cannot make the folder %s\n' "$1" >&2
    return 1
  }
}

make_folder "$prefix" && own_folder "$prefix" || die "refused PREFIX=$prefix: choose a folder of your own, such as $HOME/.local/opt/horaweld"
make_folder "$applications" || die "cannot make the applications folder $applications"
[ -d "$applications" ] && [ -w "$applications" ] || die "cannot write the launcher into $applications"
prefix=$(cd -- "$prefix" && pwd -P)

# put SOURCE DEST MODE: replaces DEST as a whole (a copy beside it, renamed over it), so a running program or a
# reader of the launcher never sees half a file.
put() {
  local tmp
  tmp=$(mktemp -p "$(dirname -- "$2")" ".$(basename -- "$2").XXXXXX")
  if cp -- "$1" "$tmp" && chmod "$3" "$tmp" && mv -f -- "$tmp" "$2"; then return 0; fi
  rm -f -- "$tmp"
  die "cannot install $2"
}

put "$binary" "$prefix/horaweld" 755
put "$resources/horaweld.png" "$prefix/horaweld.png" 644

# The settings file only where there is none: a hard link of a full copy fails when the name is taken, so even a
# file made in the meantime is never replaced.
ini=$prefix/Horaweld.ini
if [ -e "$ini" ] || [ -L "$ini" ]; then
  ini_note="kept the settings file there"
else
  tmp=$(mktemp -p "$prefix" .Horaweld.ini.XXXXXX)
  cp -- "$resources/Horaweld.ini" "$tmp" && chmod 644 "$tmp" || { rm -f -- "$tmp"; die "cannot copy the settings file"; }
  if ln -T -- "$tmp" "$ini" 2>/dev/null; then ini_note="with the delivered settings file"; else ini_note="kept the settings file there"; fi
  rm -f -- "$tmp"
fi

# A value of the launcher: backslashes doubled, as every string value of a desktop entry has them.
entry_string() { printf '%s' "${1//\\/\\\\}"; }
# An argument of the launcher's Exec line: quoted when it holds a reserved character, with ", `, $ and \ escaped
# inside the quotes; then escaped as any string value. (No % gets here.)
exec_argument() {
  local arg=$1
  case $arg in
    *[[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`]*)
      arg=${arg//\\/\\\\}
      arg=${arg//\"/\\\"}
      arg=${arg//\`/\\\`}
      arg=${arg//\$/\\\$}
      arg="\"$arg\""
      ;;
  esac
  entry_string "$arg"
}

launcher=$applications/horaweld.desktop
drafts=$(mktemp -d)
trap 'rm -rf -- "$drafts"' EXIT
draft=$drafts/horaweld.desktop
{
  printf '[Desktop Entry]\n'
  printf 'Type=Application\n'
  printf 'Version=1.4\n'
  printf 'Name=Horaweld\n'
  printf 'Name[ja]=Horaweld\n'
  printf 'GenericName=Tessary clock\n'
  printf 'GenericName[ja]=テッサリーの時計\n'
  printf 'Comment=The game time of Tessary beside the real time, and the moongate timetable\n'
  printf 'Comment[ja]=現実の時刻の横にテッサリーのゲーム時刻を表示し、ムーンゲート表も開けます\n'
  # A menu leaves the launcher out once the program is gone.
  printf 'TryExec=%s\n' "$(entry_string "$prefix/horaweld")"
  printf 'Exec=%s\n' "$(exec_argument "$prefix/horaweld")"
  printf 'Icon=%s\n' "$(entry_string "$prefix/horaweld.png")"
  printf 'Terminal=false\n'
  printf 'Categories=Utility;Clock;\n'
} >"$draft"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$draft" 2>&1) || die "the launcher does not validate: $report"
fi
put "$draft" "$launcher" 644

echo "Installed Horaweld in $prefix ($ini_note)"
echo "Launcher: $launcher"
