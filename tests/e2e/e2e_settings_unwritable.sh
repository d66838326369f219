#!/usr/bin/env bash
# End-to-end check of settings that cannot be written: the program in a folder it may not write to (the settings
# file inside read-only too), and a read-only settings file in a writable folder. Each time the program starts,
# its offset arrows still move the game clock for the run, no other window (no error) shows, it quits with status
# 0, and the folder and the file are as they were.
# Usage: e2e_settings_unwritable.sh <horaweld binary> <tests/e2e folder>
# Exits with 77 (skipped) after the first case when the second cannot run: as root without a way to drop the
# privileges, or when the unprivileged user cannot reach the scratch folder.
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"

# The arrows' effect shows in the title: the fixture's offset puts the game clock 8 s past the start of game day
# 21. Sixteen clicks up (24 s back) show day 20, which the passing time alone never would; sixteen clicks down
# bring day 21 back.
set_offset_after_day_start() {
  local adjust
  adjust=$(awk -v now="$(seconds_since_midnight)" 'BEGIN { printf "%.2f", 20 * 2160 + 8 - now }')
  sed -i "s/^Adjust=[^\r]*\r\$/Adjust=$adjust\r/" "$1"
  [ "$(e2e_setting_value Adjust "$1")" = "$adjust" ] || fail "could not set Adjust=$adjust in $1"
}

# click_arrow WID up|down COUNT: clicks one half of the offset arrows, which touch the game-time field's right
# border (the third value field from the right); they are 16 pixels square, 6 pixels below the strip's top.
click_arrow() {
  local right x y
  read -r _ right _ < <(e2e_value_boxes "$1" | tail -n 3 | head -n 1)
  [ -n "$right" ] || fail "cannot find the game-time field on the strip"
  x=$((right + 10))
  if [ "$2" = up ]; then y=9; else y=18; fi
  xdotool mousemove --window "$1" "$x" "$y" click --repeat "$3" --delay 60 1 || fail "xdotool could not click the arrows"
}

# The folder's entries with their sizes and times, and the folder's own time, which moves when a file is made
# or removed in it, even a temporary one.
listing() { ls -lA --time-style=+%s.%N "$1" && stat -c %y "$1"; }

# check_run LABEL FOLDER [COMMAND PREFIX...]: runs the program of FOLDER (through the prefix), moves its clock
# with the arrows, quits it, and checks that nothing of the folder changed.
check_run() {
  local label=$1 folder=$2 pid wid listing_before sum_before
  shift 2
  listing_before=$(listing "$folder")
  sum_before=$(sha256sum <"$folder/Horaweld.ini")

  xv_spawn pid "$@" "$folder/$(basename -- "$binary")"
  wid=$(xv_find_window "$pid" '^Horaweld\(21/40\)$' 30000) ||
    fail "$label: no window titled Horaweld(21/40) within 30 s (the title is '$(e2e_windows "$pid" | head -n 1 | xargs -r xdotool getwindowname)')"
  click_arrow "$wid" up 16
  shows_title() { [ "$(xv_window_title "$wid")" = "$1" ]; }
  e2e_poll 3000 shows_title 'Horaweld(20/40)' ||
    fail "$label: after 16 clicks up the title is '$(xv_window_title "$wid")', expected Horaweld(20/40)"
  click_arrow "$wid" down 16
  e2e_poll 3000 shows_title 'Horaweld(21/40)' ||
    fail "$label: after 16 clicks down the title is '$(xv_window_title "$wid")', expected Horaweld(21/40)"
  [ "$(e2e_count_windows "$pid")" -eq 1 ] || fail "$label: the program shows $(e2e_count_windows "$pid") windows, expected only the strip"
  pass "$label: the arrows moved the game clock back to day 20 and on to day 21, and no other window showed"

  e2e_quit "$pid" "$wid"
  [ "$(sha256sum <"$folder/Horaweld.ini")" = "$sum_before" ] || fail "$label: Horaweld.ini changed"
  [ "$(listing "$folder")" = "$listing_before" ] || fail "$label: the folder's entries changed"
  pass "$label: quit with status 0; Horaweld.ini and the folder are unchanged"
}

# --- a read-only file in a writable folder ----------------------------------------
set_offset_after_day_start "$ini"
chmod 444 "$ini"
check_run "read-only Horaweld.ini" "$app"

# --- a folder the program may not write to ---------------------------------------
# Permissions do not stop root, so as root the program runs as an unprivileged user.
prefix=()
if [ "$(id -u)" -eq 0 ]; then
  nobody=$(id -u nobody 2>/dev/null || echo 65534)
  if command -v setpriv >/dev/null; then
    prefix=(setpriv --reuid="$nobody" --regid="$nobody" --clear-groups --)
  elif command -v runuser >/dev/null; then
    prefix=(runuser -u "$(id -nu "$nobody")" --)
  else
    echo "skip: running as root and neither setpriv nor runuser is there to drop the privileges" \
      "that would let the program write to a read-only folder"
    exit 77
  fi
  # The user needs a way into the scratch folder, and a runtime and temporary folder of its own.
  chmod 711 "$XV_SCRATCH"
  user_home=$XV_SCRATCH/user
  mkdir -m 700 "$user_home" "$user_home/runtime" "$user_home/tmp"
  chown -R "$nobody:$nobody" "$user_home"
  prefix+=(env HOME="$user_home" XDG_RUNTIME_DIR="$user_home/runtime" TMPDIR="$user_home/tmp")
fi
locked=$XV_SCRATCH/locked
mkdir "$locked"
cp -- "$binary" "$fixture" "$locked/"
set_offset_after_day_start "$locked/Horaweld.ini"
chmod 755 "$locked/$(basename -- "$binary")"
chmod 444 "$locked/Horaweld.ini"
chmod 555 "$locked"
if ! "${prefix[@]}" test -r "$locked/Horaweld.ini"; then
  echo "skip: the unprivileged user cannot reach $locked (a folder above it is closed to others)"
  exit 77
fi
check_run "read-only folder${prefix:+ (as user $(id -nu "${nobody:-$(id -u)}"))}" "$locked" "${prefix[@]}"
chmod 755 "$locked"

echo "e2e_settings_unwritable: all checks passed"
