# shellcheck shell=bash
# Windows programs under Wine, kept inside the run's own scratch folder: a Wine prefix made there (never the
# user's), a private virtual X server (scripts/xvfb-lib.sh), Wine's debug channels off, a time limit on every Wine
# call, and the prefix's wineserver stopped when the script ends, whichever way it ends.
#
# Usage: source this file, then wn_init (scratch folder, X server, prefix; prints how long the prefix took).
# wn_run SECONDS PROGRAM ARGS... runs one Windows program; wn_spawn VAR PROGRAM ARGS... starts one in the background.

# Sourced once: a second time would forget the processes (the X server among them) it has started.
if ! declare -F xv_init >/dev/null; then
  # shellcheck source=../../scripts/xvfb-lib.sh
  source "$(dirname -- "${BASH_SOURCE[0]}")/../../scripts/xvfb-lib.sh"
fi

WN_PREFIX=""
WN_PREFIX_SECONDS=""

wn_cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "$WN_PREFIX" ] && [ -d "$WN_PREFIX" ]; then
    # Every process of this prefix, then the server itself; the user's other prefixes have servers of their own.
    WINEPREFIX=$WN_PREFIX timeout -k 2 10 wineserver -k >/dev/null 2>&1
    WINEPREFIX=$WN_PREFIX timeout -k 2 10 wineserver -w >/dev/null 2>&1
  fi
  (exit "$status")
  xv_cleanup
}

# wn_init [WIDTHxHEIGHT]: the scratch folder and its trap, the X server (both kept when the script has them
# already, as tests/e2e/e2e-lib.sh makes them), and a fresh 64-bit prefix in the scratch folder, exported as
# WINEPREFIX. The prefix is made once; every program of the run shares it (and its wineserver).
wn_init() {
  local tool start
  for tool in wine wineboot wineserver timeout; do
    command -v "$tool" >/dev/null || xv_die "$tool is not installed (scripts/setup-debian.sh windows installs Wine)"
  done
  if [ -z "$XV_SCRATCH" ]; then
    xv_init
    xv_start_server "${1:-}"
  fi
  trap wn_cleanup EXIT
  # Wine hands the environment on to Windows programs: a platform asked for the Linux programs (xv_init's xcb) is
  # none a Windows Qt has, and the program would stop.
  unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_PLUGIN_PATH QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
  # Wine links the prefix's "Documents", "Desktop" and the like to the folders of $HOME: a home of the run's own.
  mkdir -p "$XV_SCRATCH/home"
  export HOME=$XV_SCRATCH/home XDG_CONFIG_HOME=$XV_SCRATCH/home/.config XDG_DATA_HOME=$XV_SCRATCH/home/.local/share
  export XDG_CACHE_HOME=$XV_SCRATCH/home/.cache
  WN_PREFIX=$XV_SCRATCH/wineprefix
  export WINEPREFIX=$WN_PREFIX WINEARCH=win64 WINEDEBUG=-all
  # No offer to download and install Mono or Gecko (a dialog nobody answers), no menu entries or file associations
  # written into the home's desktop folders.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset WINESERVER WINELOADER WINEDLLPATH
  start=$(xv_now_ms)
  timeout -k 5 "${HORAWELD_WINEBOOT_TIMEOUT:-300}" wineboot -i >>"$XV_SCRATCH/spawn.log" 2>&1 ||
    xv_die "wineboot -i did not make the prefix within ${HORAWELD_WINEBOOT_TIMEOUT:-300} s"
  # wineboot returns before the prefix's registry is on disk; the server writes it when it leaves.
  timeout -k 5 60 wineserver -w || xv_die "the prefix's wineserver did not settle within 60 s"
  [ -f "$WN_PREFIX/system.reg" ] || xv_die "wineboot made no prefix at $WN_PREFIX"
  WN_PREFIX_SECONDS=$(awk -v ms=$(($(xv_now_ms) - start)) 'BEGIN { printf "%.1f", ms / 1000 }')
  echo "Wine prefix made in $WN_PREFIX_SECONDS s (wineboot -i): $WN_PREFIX"
}

# wn_run SECONDS PROGRAM ARGS...: runs a Windows program to its end, stopped after SECONDS; its exit status.
wn_run() {
  local seconds=$1
  shift
  timeout -k 5 "$seconds" wine "$@"
}

# wn_spawn VAR PROGRAM ARGS...: starts a Windows program in the background like xv_spawn; VAR holds the pid of
# the Wine process that runs it (the one its X windows name in _NET_WM_PID, and whose exit status is the
# program's), so xv_find_window and xv_wait_exit work on it as on a Linux program. A watchdog stops it after
# HORAWELD_WINE_TIMEOUT seconds (300) at the latest, and only while it is still this shell's child.
wn_spawn() {
  local -n wn_pid=$1
  # shellcheck disable=SC2034  # set by xv_spawn through a name reference; stopped with the rest at cleanup
  local dog
  shift
  xv_spawn wn_pid wine "$@"
  # shellcheck disable=SC2016  # the watchdog's own script
  xv_spawn dog bash -c '
    trap "kill \$nap 2>/dev/null; exit 0" TERM
    sleep "$1" &
    nap=$!
    wait "$nap"
    { read -r stat <"/proc/$2/stat"; } 2>/dev/null || exit 0
    read -r _ ppid _ <<<"${stat##*) }"
    [ "$ppid" = "$3" ] || exit 0
    echo "wn_spawn: stopping process $2 after $1 s" >&2
    kill -KILL "$2"' wn_watchdog "${HORAWELD_WINE_TIMEOUT:-300}" "$wn_pid" "$$"
}
