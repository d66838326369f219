#!/usr/bin/env bash
# End-to-end check of the Debian package: built with Debian's tools (scripts/build-deb.sh, which keeps a package
# built from the same source), its files checked with their validators, then run as an ordinary user under a
# private virtual X server with a home of its own: the first start copies the delivered settings file into
# ~/.config/horaweld, an arrow click reaches that file, the next start goes on from the stored offset, and the
# login-start command writes and removes the autostart entry; as root, the program started with that user's HOME
# leaves the user's autostart folder alone. --help says what a start would do, without making anything.
#
# By default the package is unpacked into a throw-away root (dpkg-deb -x) and that copy runs with XDG_DATA_DIRS
# pointing into it, so the machine is left as it was. With HORAWELD_TEST_INSTALL_PACKAGE=1 (as root) the package
# is installed into the machine with apt-get, run as /usr/bin/horaweld, and purged again; then no file of it may
# be left, and the user's settings must be.
# Usage: e2e_package.sh <horaweld binary> <tests/e2e folder>
# Exits with 77 (skipped) when the package tools are not installed (scripts/setup-debian.sh deb installs them).
set -uo pipefail

e2e_dir=${2:?usage: $0 <horaweld binary> <tests/e2e folder>}
root=$(cd -- "$e2e_dir/../.." && pwd)
missing=()
for tool in dpkg-buildpackage dh lintian dpkg-deb desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skip: the package tools are not installed (${missing[*]}); scripts/setup-debian.sh deb installs them"
  exit 77
fi
install_mode=0
if [ "${HORAWELD_TEST_INSTALL_PACKAGE:-}" = 1 ]; then
  install_mode=1
  [ "$(id -u)" -eq 0 ] || { echo "FAIL: HORAWELD_TEST_INSTALL_PACKAGE=1 installs into the machine and needs root" >&2; exit 1; }
  if dpkg-query -W -f='${Status}' horaweld 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: horaweld is already installed on this machine; the test would remove it" >&2
    exit 1
  fi
fi

# shellcheck source=e2e-lib.sh
source "$e2e_dir/e2e-lib.sh" "$@"
started=$(xv_now_ms)

# --- the package ---------------------------------------------------------------------------
out=$("$root/scripts/build-deb.sh" "${HORAWELD_DEB_JOBS:-4}" 2>&1) || { printf '%s\n' "$out" >&2; fail "the package did not build"; }
deb=$(sed -n 's/^Debian package\( (up to date)\)\{0,1\}: //p' <<<"$out" | tail -n 1)
[ -f "$deb" ] || fail "build-deb.sh named no package: $out"
pass "package: $deb ($(( ($(xv_now_ms) - started) / 1000 )) s)"
report=${deb%.deb}.lintian
[ -f "$report" ] || fail "no lintian report beside $deb"
! grep -E '^[EW]: ' "$report" || fail "lintian reports errors or warnings: $(cat "$report")"
pass "lintian: $(grep -c '' "$report") tags, none an error or a warning"

id=io.github.horaweld.horaweld
listing=$XV_SCRATCH/package-files
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\./#/#' >"$listing"
for file in /usr/bin/horaweld /usr/share/horaweld/Horaweld.ini /usr/share/applications/$id.desktop \
  /usr/share/metainfo/$id.metainfo.xml /usr/share/man/man1/horaweld.1.gz /usr/share/doc/horaweld/copyright; do
  grep -qxF "$file" "$listing" || fail "the package holds no $file"
done
for size in 16 32 48 64 128 256; do
  grep -qxF "/usr/share/icons/hicolor/${size}x$size/apps/$id.png" "$listing" || fail "the package holds no ${size}px icon"
done
pass "the package holds the program, the delivered settings file, the launcher, six icons, the metadata and the manual page"

# --- the files of the package, with their validators ------------------------------------------
unpacked=$XV_SCRATCH/unpacked
dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb could not unpack $deb"
cmp -s "$root/resources/Horaweld.ini" "$unpacked/usr/share/horaweld/Horaweld.ini" || fail "the delivered settings file is not resources/Horaweld.ini"
report=$(desktop-file-validate "$unpacked/usr/share/applications/$id.desktop" 2>&1) && [ -z "$report" ] ||
  fail "desktop-file-validate: $report"
report=$(appstreamcli validate --pedantic --no-net --strict "$unpacked/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli: $report"
report=$(MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man1/horaweld.1.gz" 2>&1 >/dev/null)
[ -z "$report" ] || fail "man --warnings: $report"
for size in 16 32 48 64 128 256; do
  # Width and height stand in the PNG header, bytes 17 to 24.
  dims=$(od -An -tu1 -j16 -N8 "$unpacked/usr/share/icons/hicolor/${size}x$size/apps/$id.png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$dims" = "${size}x$size" ] || fail "the ${size}px icon is $dims"
done
pass "desktop entry, AppStream entry, manual page and icon sizes pass their checks"

# --- where the program runs: the throw-away root or the machine -------------------------------
if [ "$install_mode" -eq 1 ]; then
  remove_package() { apt-get purge -y -qq horaweld >/dev/null 2>&1; }
  trap 'status=$?; remove_package; (exit "$status"); xv_cleanup' EXIT
  # apt-get wants a path for a local file, and reads it as the user _apt: a copy it can reach.
  chmod 711 "$XV_SCRATCH"
  install -m 644 "$deb" "$XV_SCRATCH/$(basename -- "$deb")"
  out=$(apt-get install -y -qq "$XV_SCRATCH/$(basename -- "$deb")" 2>&1) || fail "apt-get install failed: $out"
  program=/usr/bin/horaweld
  data_dirs=()
  pass "installed into the machine with apt-get"
else
  program=$unpacked/usr/bin/horaweld
  data_dirs=(XDG_DATA_DIRS="$unpacked/usr/share")
fi
delivered=$(dirname -- "$program")/../share/horaweld/Horaweld.ini
launcher=$(dirname -- "$program")/../share/applications/$id.desktop

# --- an ordinary user with a home of its own -------------------------------------------------------
home=$XV_SCRATCH/home
mkdir -m 700 "$home" "$home/runtime" "$home/tmp"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=$(id -u nobody 2>/dev/null || echo 65534)
  command -v setpriv >/dev/null || fail "setpriv is missing: as root the program must run as an ordinary user"
  chown -R "$user:$user" "$home"
  chmod 711 "$XV_SCRATCH"
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
  if ! "${as_user[@]}" test -x "$program" || ! "${as_user[@]}" test -w "$home"; then
    echo "skip: the ordinary user cannot reach $XV_SCRATCH (a folder above it is closed to others)"
    exit 77
  fi
fi
# The installed program along PATH, as a desktop session has it; no XDG_CONFIG_HOME: ~/.config.
run_env=(env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp"
  PATH="$(dirname -- "$program"):/usr/bin:/bin" "${data_dirs[@]}")
user_ini=$home/.config/horaweld/Horaweld.ini
autostart=$home/.config/autostart/$id.desktop

# --- the command line --------------------------------------------------------------------------
out=$("${as_user[@]}" "${run_env[@]}" "$program" --version 2>&1) || fail "--version failed: $out"
[ "$out" = "Horaweld Ver1.21.00" ] || fail "--version printed '$out'"
out=$("${as_user[@]}" "${run_env[@]}" "$program" --help 2>&1) || fail "--help failed: $out"
grep -qxF "Settings file: $user_ini" <<<"$out" || fail "--help names another settings file: $out"
[ ! -e "$home/.config" ] || fail "--help made $home/.config"
out=$("${as_user[@]}" "${run_env[@]}" "$program" --no-such-option 2>&1)
status=$?
[ "$status" -eq 2 ] && grep -q "^horaweld: unknown option '--no-such-option'$" <<<"$out" && grep -q '^Usage: ' <<<"$out" ||
  fail "an unknown option gave status $status and: $out"
pass "--version, --help (naming $user_ini) and an unknown option (status 2)"

# --help runs the checks of a start and says what a start would do, making nothing: with XDG_CONFIG_HOME a file,
# and with a HOME whose name is no UTF-8 text (a lossy reading would name a sibling folder).
scratch_before=$(ls -A "$XV_SCRATCH")
printf 'a file\n' >"$XV_SCRATCH/config-file"
out=$("${as_user[@]}" "${run_env[@]}" XDG_CONFIG_HOME="$XV_SCRATCH/config-file" "$program" --help 2>&1) || fail "--help failed: $out"
grep -qF "read only for this run: the settings folder $XV_SCRATCH/config-file/horaweld cannot be used (Not a directory)" <<<"$out" ||
  fail "--help with XDG_CONFIG_HOME a file does not say the run is read only: $out"
rm -- "$XV_SCRATCH/config-file"
odd_home=$XV_SCRATCH/$'\xff'home
mkdir -m 700 "$odd_home"
[ ${#as_user[@]} -eq 0 ] || chown "$user:$user" "$odd_home"
out=$("${as_user[@]}" "${run_env[@]}" HOME="$odd_home" "$program" --help 2>&1) || fail "--help failed: $out"
grep -qF "read only for this run: HOME ($XV_SCRATCH/\xFFhome) is not UTF-8 text" <<<"$out" ||
  fail "--help with a HOME that is no UTF-8 text does not refuse it: $out"
[ -z "$(ls -A "$odd_home")" ] || fail "--help made $(ls -A "$odd_home") in $odd_home"
rmdir -- "$odd_home"
[ "$(ls -A "$XV_SCRATCH")" = "$scratch_before" ] || fail "--help made $(ls -A "$XV_SCRATCH") in $XV_SCRATCH"
[ ! -e "$home/.config" ] || fail "--help made $home/.config"
pass "--help says a start would be read only with XDG_CONFIG_HOME a file and with a HOME that is no UTF-8 text, and makes nothing"

# start: the program as the user, in the user's environment; waits for the title of the first tick.
start() {
  xv_spawn pid "${as_user[@]}" "${run_env[@]}" "$program"
  wid=$(xv_find_window "$pid" "$XV_TICK_TITLE" 30000) ||
    fail "no window titled Horaweld(n/40) within 30 s (process $(kill -0 "$pid" 2>/dev/null && echo running || echo ended))"
}

# --- the first start ---------------------------------------------------------------------------
start
[ "$(stat -c %a "$home/.config/horaweld")" = 700 ] || fail "the settings folder has mode $(stat -c %a "$home/.config/horaweld"), expected 700"
cmp -s "$delivered" "$user_ini" || fail "the first start did not copy the delivered file byte for byte into $user_ini"
[ ! -e "$(dirname -- "$program")/Horaweld.ini" ] || fail "a settings file was written beside the program"
if [ "$install_mode" -eq 0 ]; then
  [ "$(ls -A "$(dirname -- "$program")")" = horaweld ] || fail "something was written beside the program: $(ls -A "$(dirname -- "$program")")"
fi
e2e_check_title_day "$wid" 0
pass "first start as user ${user:-$(id -u)}: '$E2E_TITLE', $user_ini is the delivered file, in a folder of mode 700"

# One click on the upper arrow, which sits right of the game-time field, the third value field from the right.
click_arrow() {
  local right y=9
  [ "$2" = down ] && y=18
  read -r _ right _ < <(e2e_value_boxes "$1" | tail -n 3 | head -n 1)
  [ -n "$right" ] || fail "cannot find the game-time field on the strip"
  xdotool mousemove --window "$1" $((right + 10)) "$y" click 1 || fail "xdotool could not click the arrows"
}
stored_adjust() { [ "$(e2e_setting_value Adjust "$user_ini")" = "$1" ]; }
click_arrow "$wid" up
e2e_poll 3000 stored_adjust -1.5 || fail "after a click up, Adjust in $user_ini is '$(e2e_setting_value Adjust "$user_ini")', expected -1.5"
e2e_quit "$pid" "$wid"
# The delivered file is the [MoonGate] section alone; the user's file must still begin with those bytes.
head -c "$(stat -c %s "$delivered")" "$user_ini" | cmp -s - "$delivered" || fail "[MoonGate] in $user_ini is no longer the delivered one"
[ -n "$(e2e_setting_value Top "$user_ini")" ] || fail "the window's place was not stored at quit"
pass "a click up stored Adjust=-1.5; at quit the place was stored and [MoonGate] is the delivered one byte for byte"

# --- the next start goes on from the stored offset: one click down brings it to 0 ----------------
start
e2e_check_title_day "$wid" -1.5
click_arrow "$wid" down
e2e_poll 3000 stored_adjust 0 || fail "after a click down from the stored -1.5, Adjust is '$(e2e_setting_value Adjust "$user_ini")', expected 0"
pass "the second start read the stored offset: one click down made it 0"

# --- start at login --------------------------------------------------------------------------------
entry_there() { [ -f "$autostart" ]; }
entry_gone() { [ ! -e "$autostart" ]; }
e2e_menu_command "$pid" "$wid" l
e2e_poll 3000 entry_there || fail "the login-start command wrote no $autostart"
cmp -s "$launcher" "$autostart" || fail "the autostart entry is not the installed launcher: $(cat "$autostart")"
report=$(desktop-file-validate "$autostart" 2>&1) || fail "the autostart entry does not validate: $report"
# A login after the package has gone starts nothing: the entry tries the program its Exec line names.
grep -qxF 'TryExec=horaweld' "$autostart" && grep -qxF 'Exec=horaweld' "$autostart" ||
  fail "the autostart entry does not try the program it starts: $(cat "$autostart")"
for key in 'Name[ja]' 'GenericName[ja]' 'Comment[ja]'; do
  grep -q "^${key//[/\\[}=." "$autostart" || fail "the autostart entry has no $key"
done
grep -qF '<summary xml:lang="ja">' "$unpacked/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream entry has no Japanese summary"
e2e_menu_command "$pid" "$wid" l
e2e_poll 3000 entry_gone || fail "the login-start command did not remove $autostart"
pass "the login-start command wrote the installed launcher into the autostart folder and removed it again"
e2e_quit "$pid" "$wid"
cmp -s "$delivered" <(head -c "$(stat -c %s "$delivered")" "$user_ini") || fail "[MoonGate] changed in the second run"

# --- root with the user's HOME (as sudo keeps it) leaves the user's autostart folder alone --------------
if [ ${#as_user[@]} -gt 0 ]; then
  mkdir -m 700 "$XV_SCRATCH/root-runtime"
  root_env=("${run_env[@]}" XDG_RUNTIME_DIR="$XV_SCRATCH/root-runtime" TMPDIR="$XV_SCRATCH/root-runtime")
  own_entry=$'[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/true\n'
  "${as_user[@]}" sh -c 'printf "%s" "$1" >"$2"' sh "$own_entry" "$autostart"
  xv_spawn pid "${root_env[@]}" "$program"
  wid=$(xv_find_window "$pid" "$XV_TICK_TITLE" 30000) || fail "root: no window titled Horaweld(n/40) within 30 s"
  entry_changed() { [ "$(cat "$autostart" 2>/dev/null)" != "${own_entry%$'\n'}" ] || [ "$(stat -c %u "$autostart")" != "$user" ]; }
  e2e_menu_command "$pid" "$wid" l
  ! e2e_poll 2000 entry_changed || fail "root changed or removed the user's own autostart entry"
  rm -- "$autostart"
  e2e_menu_command "$pid" "$wid" l
  ! e2e_poll 2000 entry_there || fail "root wrote $autostart into the user's autostart folder"
  e2e_quit "$pid" "$wid"
  grep -qF "horaweld: the autostart folder $home/.config/autostart cannot be used" "$XV_SCRATCH/spawn.log" ||
    fail "root said nothing of the autostart folder it left alone: $(cat "$XV_SCRATCH/spawn.log")"
  made=$(find "$home/.config" -user 0 -print -quit)
  [ -z "$made" ] || fail "root made $made in the user's configuration folder"
  pass "root with the user's HOME neither removed the user's autostart entry nor wrote one, and said why"
fi

# --- removal ------------------------------------------------------------------------------------------
if [ "$install_mode" -eq 1 ]; then
  cp -- "$user_ini" "$XV_SCRATCH/user.ini"
  out=$(apt-get purge -y -qq horaweld 2>&1) || fail "apt-get purge failed: $out"
  ! dpkg-query -W -f='${Status}' horaweld 2>/dev/null | grep -q 'installed' || fail "horaweld is still installed"
  left=()
  while IFS= read -r file; do
    [ -n "$file" ] && [ "${file%/}" = "$file" ] && [ -e "$file" ] && left+=("$file")
  done <"$listing"
  [ ${#left[@]} -eq 0 ] || fail "files of the package left after purge: ${left[*]}"
  cmp -s "$XV_SCRATCH/user.ini" "$user_ini" || fail "removing the package changed the user's settings file"
  pass "purged: no file of the package is left, and $user_ini is kept"
fi

echo "e2e_package: all checks passed in $(( ($(xv_now_ms) - started) / 1000 )) s"
