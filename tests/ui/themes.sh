#!/usr/bin/env bash
# Runs the window tests that need a desktop's platform theme on a private virtual X server: Qt's GTK 3 theme
# opens the X display even on the offscreen platform. The theme's GTK settings are the test's own (a private
# XDG_CONFIG_HOME), so neither the user's desktop nor the machine's defaults decide the fonts.
# Usage: themes.sh <test binary> <theme: none|gtk3|xdgdesktopportal|xfce|kde> <Qt platform> [<resolution>]
#   xfce: no theme asked for, XDG_CURRENT_DESKTOP=XFCE, as an Xfce session starts a program (Qt picks gtk3).
#   kde: as a KDE Plasma session starts a program without Plasma's own plugin: Qt's built-in KDE theme reads the
#   font from the desktop's kdeglobals (on the X server's platform only).
#   resolution: the dpi a desktop's settings daemon announces to X programs (Xft.dpi), as Xfce's does.
set -uo pipefail

binary=${1:?usage: $0 <test binary> <theme> <platform>}
theme=${2:?usage: $0 <test binary> <theme> <platform>}
platform=${3:?usage: $0 <test binary> <theme> <platform>}
resolution=${4:-}
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xvfb-lib.sh
source "$here/../../scripts/xvfb-lib.sh"

# Leaks reported at exit come from Qt, GTK and fontconfig caches, not from us.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

xv_init
xv_start_server
if [ -n "$resolution" ]; then
  [[ $resolution =~ ^[0-9]+$ ]] || xv_die "resolution '$resolution' is not a number of dots per inch"
  # A client that stays connected: the server forgets the resources when its last client leaves. It is connected
  # once it has printed the root window's properties.
  xv_spawn keeper xprop -root -spy
  for ((i = 0; i < 200; i++)); do
    grep -q '_XKB_RULES_NAMES' "$XV_SCRATCH/spawn.log" 2>/dev/null && break
    sleep 0.05
  done
  python3 - "$(printf 'Xft.dpi:\t%s\n' "$resolution")" <<'EOF2' || xv_die "cannot set the X resources"
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(1)
data = sys.argv[1].encode()
string = 31  # XA_STRING
x11.XChangeProperty(display, x11.XDefaultRootWindow(display), x11.XInternAtom(display, b"RESOURCE_MANAGER", 0),
                    string, 8, 0, data, len(data))
x11.XCloseDisplay(display)
EOF2
  xprop -root RESOURCE_MANAGER | grep -qF "Xft.dpi:\\t$resolution" || xv_die "the X server did not keep Xft.dpi"
fi
# Xfce's own default, which its settings daemon hands GTK unless the user chose another.
font="Sans 10"
mkdir -p "$XV_SCRATCH/config/gtk-3.0"
printf '[Settings]\ngtk-font-name=%s\n' "$font" >"$XV_SCRATCH/config/gtk-3.0/settings.ini"
export XDG_CONFIG_HOME=$XV_SCRATCH/config HOME=$XV_SCRATCH
unset GTK_THEME GTK2_RC_FILES QT_STYLE_OVERRIDE QT_FONT_DPI QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS XDG_CURRENT_DESKTOP
unset DESKTOP_SESSION QT_QPA_PLATFORMTHEME KDE_FULL_SESSION KDE_SESSION_VERSION KDEHOME
case "$theme" in
  none) ;;
  gtk3 | xdgdesktopportal) export QT_QPA_PLATFORMTHEME=$theme ;;
  xfce) export XDG_CURRENT_DESKTOP=XFCE ;;
  kde)
    # A larger font than Plasma's default, as a user may choose.
    font="DejaVu Serif 13"
    printf '[General]\nfont=DejaVu Serif,13,-1,5,50,0,0,0,0,0\n' >"$XV_SCRATCH/config/kdeglobals"
    export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true
    ;;
  *) xv_die "unknown theme '$theme' (none, gtk3, xdgdesktopportal, xfce, kde)" ;;
esac
expected=${theme/xfce/gtk3}
export HORAWELD_TEST_THEME=$expected HORAWELD_TEST_THEME_FONT=$font HORAWELD_TEST_RESOLUTION=$resolution
export QT_QPA_PLATFORM=$platform
timeout 120 "$binary"
