#!/usr/bin/env bash
# End-to-end check of the installation: scripts/install.sh into a temporary folder whose name is full of the
# characters a desktop launcher must quote, with a temporary HOME and applications folder; the files it puts
# there; the launcher started by a desktop-entry launcher on a private virtual X server, with the program keeping
# its settings beside itself; a second installation keeping the user's changed settings file byte for byte; the
# default folder; and the folders that are not the user's own, refused without a file written.
# Usage: e2e_install.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

root=$(cd -- "$e2e_dir/../.." && pwd)
installer=$root/scripts/install.sh
[ -x "$installer" ] || fail "no installer at $installer"
for tool in desktop-file-validate gio; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup-debian.sh test installs it)"
done

export HOME=$XV_SCRATCH/home
mkdir -p "$HOME"
export XDG_DATA_HOME="$XV_SCRATCH/data home"
prefix="$XV_SCRATCH/時計 it's a \"clock\" \$HOME back\\slash (copy)"
launcher=$XDG_DATA_HOME/applications/horaweld.desktop

# --- the first installation --------------------------------------------------------------
out=$("$installer" "$binary" "$prefix" 2>&1) || fail "the installation failed: $out"
pass "installed: $out"
[ -x "$prefix/horaweld" ] && cmp -s "$binary" "$prefix/horaweld" || fail "the program in $prefix is not the one built"
cmp -s "$root/resources/Horaweld.ini" "$prefix/Horaweld.ini" || fail "the settings file in $prefix is not the delivered one"
cmp -s "$root/resources/horaweld.png" "$prefix/horaweld.png" || fail "the icon in $prefix is not resources/horaweld.png"
[ "$(head -c 8 "$prefix/horaweld.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG file"
[ -f "$launcher" ] || fail "no launcher at $launcher"
report=$(desktop-file-validate "$launcher" 2>&1) || fail "the launcher does not validate: $report"
[ -z "$(find "$prefix" "$XDG_DATA_HOME" -name '.*' -newer "$installer")" ] || fail "the installer left temporary files behind"
pass "program, settings file, icon and a valid launcher are in place"

# The icon as a launcher reads it: string escapes undone.
icon=$(sed -n 's/^Icon=//p' "$launcher" | sed 's/\\\\/\\/g')
[ "$icon" = "$prefix/horaweld.png" ] || fail "the launcher's Icon is '$icon', expected '$prefix/horaweld.png'"
pass "the launcher's icon is the installed PNG"
# TryExec names the installed program, so a menu leaves the launcher out once it is gone; the names are Japanese too.
try_exec=$(sed -n 's/^TryExec=//p' "$launcher" | sed 's/\\\\/\\/g')
[ "$try_exec" = "$prefix/horaweld" ] || fail "the launcher's TryExec is '$try_exec', expected '$prefix/horaweld'"
for key in 'Name[ja]' 'GenericName[ja]' 'Comment[ja]'; do
  grep -q "^${key//[/\\[}=." "$launcher" || fail "the launcher has no $key"
done
pass "the launcher tries the installed program and names it in Japanese too"

# --- the launcher starts the installed program --------------------------------------------
# A desktop-entry launcher of the system (GLib's) reads the Exec line, from a folder elsewhere.
(cd / && gio launch "$launcher") >>"$XV_SCRATCH/spawn.log" 2>&1 || fail "gio could not launch $launcher"
wid=""
for ((i = 0; i < 600; i++)); do
  wid=$(xdotool search --onlyvisible --name "$XV_TICK_TITLE" 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || fail "the launcher showed no Horaweld(n/40) window within 30 s"
pid=$(xdotool getwindowpid "$wid" 2>/dev/null) || fail "no process for the launched window"
XV_PIDS+=("$pid")
[ "$(readlink "/proc/$pid/exe")" = "$prefix/horaweld" ] ||
  fail "the launcher started '$(readlink "/proc/$pid/exe")', expected '$prefix/horaweld'"
pass "the launcher started the installed program: '$(xv_window_title "$wid")'"

# Quit through the menu: the window's place goes into the settings file beside the installed program.
xdotool mousemove --window "$wid" 2 2 click 3 || fail "xdotool could not click the window"
for ((i = 0; i < 250; i++)); do
  [ "$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ] && break
  sleep 0.02
done
xdotool key q || fail "xdotool could not press q"
for ((i = 0; i < 500; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
! kill -0 "$pid" 2>/dev/null || fail "the launched program was still running 10 s after q"
grep -q $'^Top=' "$prefix/Horaweld.ini" || fail "the launched program stored no place in $prefix/Horaweld.ini"
pass "the launched program keeps its settings beside itself"

# --- a second installation keeps the user's settings -----------------------------------------
printf '; the user'"'"'s own note\r\n' >>"$prefix/Horaweld.ini"
cp -- "$prefix/Horaweld.ini" "$XV_SCRATCH/ini.before"
out=$("$installer" "$binary" "$prefix" 2>&1) || fail "the second installation failed: $out"
cmp -s "$XV_SCRATCH/ini.before" "$prefix/Horaweld.ini" || fail "the second installation changed the user's settings file"
cmp -s "$binary" "$prefix/horaweld" && desktop-file-validate "$launcher" || fail "the second installation left no working program"
pass "a second installation keeps the changed settings file byte for byte: $out"

# --- the default folder, and the default applications folder -----------------------------
out=$(env -u XDG_DATA_HOME "$installer" "$binary" 2>&1) || fail "the installation into the default folder failed: $out"
[ -x "$HOME/.local/opt/horaweld/horaweld" ] || fail "no program in \$HOME/.local/opt/horaweld"
[ -f "$HOME/.local/share/applications/horaweld.desktop" ] || fail "no launcher in \$HOME/.local/share/applications"
grep -qxF "Exec=$HOME/.local/opt/horaweld/horaweld" "$HOME/.local/share/applications/horaweld.desktop" ||
  fail "the default launcher's Exec is '$(grep '^Exec=' "$HOME/.local/share/applications/horaweld.desktop")'"
pass "without PREFIX: \$HOME/.local/opt/horaweld and \$HOME/.local/share/applications"

# --- folders that are not the user's own are refused ---------------------------------------
refused=$XV_SCRATCH/refused
mkdir -p "$refused"
export XDG_DATA_HOME=$XV_SCRATCH/refused-data
touch "$refused/a-file"
mkdir "$refused/everyones"
chmod 777 "$refused/everyones"
mkdir "$refused/others"
if [ "$(id -u)" -eq 0 ]; then
  # Root can write anywhere; a folder of another user is still not its own.
  chown 65534 "$refused/others"
else
  chmod 555 "$refused/others"
fi
ln -s others "$refused/link-to-others"
cases=(
  "$refused/a-file|a file, not a folder"
  "$refused/a-file/inside|a folder that cannot be made"
  "$refused/everyones|a folder every user can write"
  "$refused/others|a folder of another user, or not writable"
  "$refused/link-to-others|a link to that folder"
  "$refused/line"$'\n'"break|a name with a line break, which a launcher cannot hold"
  "$refused/100%|a name with a %, which some desktops cannot start"
)
for entry in "${cases[@]}"; do
  folder=${entry%%|*}
  what=${entry#*|}
  existed=0
  [ -e "$folder" ] && existed=1
  out=$("$installer" "$binary" "$folder" 2>&1) && fail "$what ($folder) was accepted: $out"
  [[ $out == install:* ]] || fail "$what was refused without a clear message: $out"
  [ ! -e "$folder/horaweld" ] && [ ! -e "$folder/Horaweld.ini" ] || fail "$what was refused, but files were written into it"
  [ "$existed" -eq 1 ] || [ ! -e "$folder" ] || fail "$what was refused, but the folder was made"
  [ ! -e "$XDG_DATA_HOME/applications/horaweld.desktop" ] || fail "$what was refused, but a launcher was written"
  pass "refused $what: $out"
done

echo "e2e_install: all checks passed"
