# shellcheck shell=bash
# Helpers for driving GUI programs on a private virtual X server.
# Sourced by scripts/run.sh, scripts/screenshot.sh, tests/e2e and bench/run.sh.
#
# Call xv_init first: it makes a scratch folder and installs the trap that
# stops every process started through xv_spawn and removes the scratch folder,
# whichever way the script ends. Every wait here is bounded.

XV_PIDS=()
XV_SCRATCH=""
XV_XVFB_PID=""
XV_EXIT_STATUS=0

xv_log() { printf '%s\n' "$*" >&2; }
xv_die() {
  xv_log "error: $*"
  if [ -n "$XV_SCRATCH" ] && [ -s "$XV_SCRATCH/spawn.log" ]; then
    xv_log "--- output of the programs started ---"
    tail -n 20 "$XV_SCRATCH/spawn.log" >&2
  fi
  exit 1
}

xv_now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

xv_cleanup() {
  local status=$? i pid tries
  trap - EXIT INT TERM
  # Newest first, so the X server goes last and clients can leave cleanly.
  for ((i = ${#XV_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${XV_PIDS[i]}
    kill -0 "$pid" 2>/dev/null || continue
    kill -TERM "$pid" 2>/dev/null
    for ((tries = 0; tries < 40; tries++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  [ -n "$XV_SCRATCH" ] && rm -rf -- "$XV_SCRATCH"
  exit "$status"
}

xv_init() {
  command -v Xvfb >/dev/null || xv_die "Xvfb is not installed (scripts/setup-debian.sh installs it)"
  command -v xdotool >/dev/null || xv_die "xdotool is not installed (scripts/setup-debian.sh installs it)"
  XV_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/horaweld-xv.XXXXXX") || xv_die "cannot make a scratch folder"
  trap xv_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # Qt wants a private runtime folder; a private TMPDIR also keeps per-user
  # lock files of the programs we start away from the user's own session.
  mkdir -m 700 "$XV_SCRATCH/runtime" "$XV_SCRATCH/tmp"
  export XDG_RUNTIME_DIR=$XV_SCRATCH/runtime
  export TMPDIR=$XV_SCRATCH/tmp
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
}

# xv_spawn VAR cmd args...: start a command in the background, remember it for
# cleanup, and store its pid in VAR. All output goes to $XV_SCRATCH/spawn.log.
xv_spawn() {
  local -n out_pid=$1
  shift
  "$@" >>"$XV_SCRATCH/spawn.log" 2>&1 &
  out_pid=$!
  XV_PIDS+=("$out_pid")
}

# Starts Xvfb on the first free display (the server picks it and reports it
# through -displayfd, so parallel runs never collide) and exports DISPLAY.
xv_start_server() {
  local fdfile=$XV_SCRATCH/displayfd number="" i
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >"$XV_SCRATCH/xvfb.log" 2>&1 &
  XV_XVFB_PID=$!
  XV_PIDS+=("$XV_XVFB_PID")
  for ((i = 0; i < 200; i++)); do
    number=$(<"$fdfile")
    [[ $number =~ ^[0-9]+ ]] && break
    kill -0 "$XV_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  number=${number//[!0-9]/}
  if [ -z "$number" ]; then
    xv_log "Xvfb output:"
    sed 's/^/  /' "$XV_SCRATCH/xvfb.log" >&2
    xv_die "Xvfb did not start"
  fi
  export DISPLAY=:$number
  unset XAUTHORITY
}

# Starts a small window manager (openbox, with its stock settings) on
# $DISPLAY and waits until it manages the screen, so that windows get frames
# and the window manager's states (such as "above") take effect.
# xv_start_wm still: the same without the animation of minimising and
# restoring, so that a window is mapped the moment it is asked for.
xv_start_wm() {
  command -v openbox >/dev/null || xv_die "openbox is not installed (scripts/setup-debian.sh installs it)"
  command -v xprop >/dev/null || xv_die "xprop is not installed (scripts/setup-debian.sh installs x11-utils)"
  local pid i options=()
  mkdir -p "$XV_SCRATCH/config"
  if [ "${1:-}" = still ]; then
    # Sections left out keep their stock values.
    cat >"$XV_SCRATCH/config/still.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><animateIconify>no</animateIconify></theme>
</openbox_config>
EOF
    options=(--config-file "$XV_SCRATCH/config/still.xml")
  fi
  xv_spawn pid env XDG_CONFIG_HOME="$XV_SCRATCH/config" openbox --sm-disable "${options[@]}"
  for ((i = 0; i < 200; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  xv_die "openbox did not take over the screen within 10 s"
}

# xv_net_wm_state WID: the window's window-manager states, one atom a line.
xv_net_wm_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE(ATOM) = //p' | tr -d ' ' | tr ',' '\n'
}

# xv_frame_origin WID: "x y" of the window's outer frame on the screen: the
# client's place less the frame extents the window manager reports.
xv_frame_origin() {
  local wid=$1 info x y extents left=0 top=0
  command -v xwininfo >/dev/null || return 1
  info=$(xwininfo -id "$wid" 2>/dev/null) || return 1
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  [ -n "$x" ] && [ -n "$y" ] || return 1
  extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
  [ -n "$extents" ] && IFS=', ' read -r left _ top _ <<<"$extents"
  echo "$((x - left)) $((y - top))"
}

# xv_find_window PID NAME_REGEX TIMEOUT_MS: prints the id of the first viewable
# window of PID whose title matches the extended regex, once one exists.
# Returns 1 at the timeout or when the process has ended.
xv_find_window() {
  local pid=$1 regex=$2 timeout_ms=$3 deadline wid
  deadline=$(($(xv_now_ms) + timeout_ms))
  while :; do
    wid=$(xdotool search --all --onlyvisible --pid "$pid" --name "$regex" 2>/dev/null | head -n 1)
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$(xv_now_ms)" -ge "$deadline" ] && return 1
    sleep 0.005
  done
}

xv_window_title() { xdotool getwindowname "$1" 2>/dev/null; }

# xv_menu_command PID WINDOW KEY: right click on the window's background, then
# the access key of a popup-menu item.
xv_menu_command() {
  local pid=$1 wid=$2 key=$3 before i
  before=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  xdotool mousemove --window "$wid" 2 2 click 3 || return 1
  for ((i = 0; i < 250; i++)); do
    [ "$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt "$before" ] && break
    sleep 0.02
  done
  [ "$i" -lt 250 ] || return 1
  xdotool key "$key"
}

# A sleep that a signal can cut short: bash runs traps only between commands,
# and waits for a foreground sleep to finish first.
xv_sleep() {
  sleep "$1" &
  XV_PIDS+=("$!")
  wait "$!"
}

# xv_wait_exit PID TIMEOUT_MS: waits for a child started by this shell and
# stores its exit status in XV_EXIT_STATUS. Returns 1 if it is still running.
xv_wait_exit() {
  local pid=$1 timeout_ms=$2 deadline
  deadline=$(($(xv_now_ms) + timeout_ms))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(xv_now_ms)" -ge "$deadline" ] && return 1
    sleep 0.02
  done
  wait "$pid"
  XV_EXIT_STATUS=$?
  return 0
}

# xv_isolated_copy BINARY FOLDER: copies the program into FOLDER so that it
# reads and writes the settings file of that folder only.
xv_isolated_copy() {
  local binary=$1 folder=$2
  [ -x "$binary" ] || xv_die "no executable program at $binary"
  mkdir -p "$folder"
  cp -- "$binary" "$folder/" || xv_die "cannot copy $binary"
}

# Title of the clock after its first tick: Horaweld(n/40).
XV_TICK_TITLE='^Horaweld\([0-9]+/40\)$'

# xv_screenshot BINARY PNG [INI [IMPORT_OPTION]]: starts the clock on the current display in a private folder,
# waits for the first tick, saves the window as PNG, and leaves the clock running as XV_SHOT_PID with its window
# XV_SHOT_WID. The settings file is INI, by default the delivered one beside the built binary, so the picture
# shows the destination list a user sees; IMPORT_OPTION is e.g. -frame to take the window manager's frame too.
xv_screenshot() {
  local binary=$1 png=$2 ini=${3:-$(dirname -- "$1")/Horaweld.ini} option=${4:-} folder=$XV_SCRATCH/app
  xv_isolated_copy "$binary" "$folder"
  [ -f "$ini" ] && cp -- "$ini" "$folder/Horaweld.ini"
  xv_spawn XV_SHOT_PID "$folder/$(basename -- "$binary")"
  XV_SHOT_WID=$(xv_find_window "$XV_SHOT_PID" "$XV_TICK_TITLE" 10000) ||
    xv_die "the clock showed no window titled Horaweld(n/40) within 10 s"
  # Give the first tick's repaint a moment to reach the screen.
  sleep 0.3
  mkdir -p "$(dirname -- "$png")"
  import ${option:+"$option"} -window "$XV_SHOT_WID" "$png" || xv_die "screenshot failed"
  echo "Screenshot of the clock window: $png"
}
