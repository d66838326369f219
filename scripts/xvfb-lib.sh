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

# xv_running PID: whether PID is a process this shell started that has not been reaped. Once reaped, its number
# is free, and with many short processes (the machine's numbers go to 32768) soon another program's, which a
# plain "kill -0" would take for ours, and a kill would stop.
xv_running() {
  local stat ppid
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  # After the command's name, which may hold spaces and parentheses: the state, then the parent.
  read -r _ ppid _ <<<"${stat##*) }"
  [ "$ppid" = "$$" ]
}

xv_cleanup() {
  local status=$? i pid tries
  trap - EXIT INT TERM
  # Newest first, so the X server goes last and clients can leave cleanly.
  for ((i = ${#XV_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${XV_PIDS[i]}
    xv_running "$pid" || continue
    kill -TERM "$pid" 2>/dev/null
    for ((tries = 0; tries < 40; tries++)); do
      xv_running "$pid" || break
      sleep 0.05
    done
    if xv_running "$pid"; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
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

# xv_start_server [WIDTHxHEIGHT]: starts Xvfb (1280x1024 unless told) on the first free display (the server picks
# it and reports it through -displayfd, so parallel runs never collide), waits until it accepts a client, and
# exports DISPLAY.
#   -noreset: by default the server resets itself when its last client leaves, and a client that connects while
#     it does so is dropped (Qt then finds no display). Under load the next program often connects in that moment:
#     the server was not scheduled between one program's exit and the next one's connection.
#   -nolisten unix: the server listens on the abstract socket only. A socket file under /tmp/.X11-unix could be
#     missing, unwritable or stale in a fresh root, and a server binding it first removes whatever socket of that
#     name is there, another server's included; the abstract name is the kernel's, free again the moment the
#     server ends, and taken by one server at a time, so the display number is ours for the whole run.
xv_start_server() {
  local size=${1:-1280x1024} fdfile=$XV_SCRATCH/displayfd number="" deadline
  [[ $size =~ ^[0-9]+x[0-9]+$ ]] || xv_die "xv_start_server: '$size' is not WIDTHxHEIGHT"
  command -v xdpyinfo >/dev/null || xv_die "xdpyinfo is not installed (scripts/setup-debian.sh installs x11-utils)"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp -nolisten unix 3>"$fdfile" >"$XV_SCRATCH/xvfb.log" 2>&1 &
  XV_XVFB_PID=$!
  XV_PIDS+=("$XV_XVFB_PID")
  deadline=$(($(xv_now_ms) + 10000))
  # The server writes the number in one piece once it listens.
  until [[ $(<"$fdfile") =~ ^[0-9]+$ ]]; do
    xv_running "$XV_XVFB_PID" && [ "$(xv_now_ms)" -lt "$deadline" ] || xv_server_failed "did not report a display"
    sleep 0.02
  done
  number=$(<"$fdfile")
  export DISPLAY=:${number//[!0-9]/}
  unset XAUTHORITY
  # A client must get through, and find the screen asked for: our server, not another one on that number.
  until grep -q "^ *dimensions: *$size pixels" <<<"$(xdpyinfo 2>/dev/null)"; do
    xv_running "$XV_XVFB_PID" && [ "$(xv_now_ms)" -lt "$deadline" ] ||
      xv_server_failed "reported $DISPLAY but accepted no client there within 10 s"
    sleep 0.05
  done
}
xv_server_failed() {
  xv_log "Xvfb output:"
  sed 's/^/  /' "$XV_SCRATCH/xvfb.log" >&2
  xv_die "Xvfb $1"
}

# xv_private_bus: a D-Bus session bus of our own, with no service folders, so nothing starts behind our back and
# every process of the run is ours to stop; listeners may eavesdrop. Its address goes into XV_BUS_ADDRESS, not into
# the environment of every program started (e2e_start_session_bus exports it).
XV_BUS_ADDRESS=""
xv_private_bus() {
  [ -n "$XV_BUS_ADDRESS" ] && return 0
  command -v dbus-daemon >/dev/null || xv_die "dbus-daemon is not installed (scripts/setup-debian.sh test installs it)"
  local socket=$XV_SCRATCH/session-bus pid i
  cat >"$XV_SCRATCH/session-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  xv_spawn pid dbus-daemon --config-file="$XV_SCRATCH/session-bus.conf" --nofork
  for ((i = 0; i < 500; i++)); do
    [ -S "$socket" ] && break
    sleep 0.02
  done
  [ -S "$socket" ] || xv_die "the private session bus did not start within 10 s"
  XV_BUS_ADDRESS=unix:path=$socket
}

# The window managers xv_start_wm knows, each with its stock settings in a private home; the compositing ones among
# them (a window's opacity shows on the screen only under these).
XV_WINDOW_MANAGERS=(openbox xfwm4 fluxbox icewm mutter kwin)
XV_COMPOSITING_MANAGERS=(xfwm4 mutter kwin)
XV_WM=none

# xv_start_wm [NAME]: starts a window manager (openbox unless told; one of XV_WINDOW_MANAGERS, or none) on $DISPLAY
# and waits until it manages the screen, so that windows get frames and the window manager's states (such as
# "above") take effect, and for the compositing ones until their compositor runs. Sets XV_WM.
# xv_start_wm still: openbox without the animation of minimising and restoring, so that a window is mapped the
# moment it is asked for.
xv_start_wm() {
  local wm=${1:-openbox} pid i home=$XV_SCRATCH/wm-home
  XV_WM=$wm
  [ "$wm" = none ] && return 0
  local command=${wm/still/openbox}
  command=${command/kwin/kwin_x11}
  command -v "$command" >/dev/null || xv_die "$wm is not installed (scripts/setup-debian.sh test installs it)"
  command -v xprop >/dev/null || xv_die "xprop is not installed (scripts/setup-debian.sh installs x11-utils)"
  mkdir -p "$home/.config" "$home/.cache"
  # Neither the user's own settings nor a session of theirs: a home of its own, no session manager.
  local env=(env -u SESSION_MANAGER HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache")
  case "$wm" in
    openbox) xv_spawn pid "${env[@]}" openbox --sm-disable ;;
    still)
      # Sections left out keep their stock values.
      cat >"$home/.config/still.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><animateIconify>no</animateIconify></theme>
</openbox_config>
EOF
      xv_spawn pid "${env[@]}" openbox --sm-disable --config-file "$home/.config/still.xml"
      ;;
    # xfwm4 reads its settings through Xfce's settings daemon, on a session bus: both of our own, started here
    # rather than by the bus, so every process of the run is ours to stop. The compositor is asked for
    # explicitly, with no waiting for a vertical blank that a virtual server never gives.
    xfwm4)
      xv_private_bus
      local xfconfd=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/xfce4/xfconf/xfconfd
      [ -x "$xfconfd" ] || xv_die "xfconfd is not installed (scripts/setup-debian.sh test installs xfwm4)"
      env+=(DBUS_SESSION_BUS_ADDRESS="$XV_BUS_ADDRESS")
      xv_spawn pid "${env[@]}" "$xfconfd"
      xv_spawn pid "${env[@]}" xfwm4 --compositor=on --vblank=off --sm-client-disable
      ;;
    fluxbox)
      mkdir -p "$home/.fluxbox"
      : >"$home/.fluxbox/init"
      xv_spawn pid "${env[@]}" fluxbox -rc "$home/.fluxbox/init"
      ;;
    icewm) xv_spawn pid "${env[@]}" ICEWM_PRIVCFG="$home/.icewm" icewm ;;
    # GNOME's window manager and KDE's, each without its desktop: both want a session bus, ours. mutter composites
    # always; kwin with OpenGL, which the virtual server offers through Mesa's software renderer. kwin draws its
    # title bars with the Breeze decoration (kwin-style-breeze); without it a window would get no title bar.
    mutter)
      xv_private_bus
      xv_spawn pid "${env[@]}" DBUS_SESSION_BUS_ADDRESS="$XV_BUS_ADDRESS" mutter --x11 --replace --sm-disable
      ;;
    kwin)
      xv_private_bus
      xv_spawn pid "${env[@]}" DBUS_SESSION_BUS_ADDRESS="$XV_BUS_ADDRESS" QT_QPA_PLATFORM=xcb kwin_x11 --replace
      ;;
    *) xv_die "xv_start_wm: unknown window manager '$wm' (known: ${XV_WINDOW_MANAGERS[*]} still none)" ;;
  esac
  local deadline=$(($(xv_now_ms) + 20000))
  while xv_running "$pid" && [ "$(xv_now_ms)" -lt "$deadline" ]; do
    if grep -q 'window id' <<<"$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)"; then
      xv_compositing "$wm" || return 0
      # The compositor comes up a moment after the window manager: it owns the _NET_WM_CM_S0 selection then.
      xv_selection_owned _NET_WM_CM_S0 && return 0
    fi
    sleep 0.05
  done
  xv_die "$wm did not take over the screen within 20 s"
}

# xv_compositing NAME: whether the window manager NAME composites.
xv_compositing() {
  local wm
  for wm in "${XV_COMPOSITING_MANAGERS[@]}"; do [ "$wm" = "$1" ] && return 0; done
  return 1
}

# xv_selection_owned NAME: whether some client owns the selection NAME on $DISPLAY (no command-line tool tells).
xv_selection_owned() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
sys.exit(0 if display and x11.XGetSelectionOwner(display, x11.XInternAtom(display, sys.argv[1].encode(), 0)) else 1)
EOF
}

# xv_start_tray VAR: an XEmbed notification area (trayer) along the screen's bottom right, its pid in VAR, once it
# holds the screen's system-tray selection; false, with the reason on stderr, when trayer is missing or takes none
# within 10 s.
xv_start_tray() {
  command -v trayer >/dev/null || { echo "trayer is not installed (scripts/setup-debian.sh installs it)" >&2; return 1; }
  xv_spawn "$1" trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
    --SetDockType true --transparent false
  local i
  for ((i = 0; i < 200; i++)); do
    xv_selection_owned _NET_SYSTEM_TRAY_S0 && return 0
    sleep 0.05
  done
  echo "trayer took no system-tray selection within 10 s" >&2
  return 1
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
    xv_running "$pid" || return 1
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
  while xv_running "$pid"; do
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
