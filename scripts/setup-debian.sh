#!/usr/bin/env bash
# Installs the Debian packages Horaweld needs, and only those that are missing.
# Usage: scripts/setup-debian.sh run|test|bench|install|fuzz|deb|windows
# Quiet when everything is already there; idempotent.
set -euo pipefail

# One set-up at a time: `make -j` may start two, and two package installs would clash over the package lock.
if [ -z "${HORAWELD_SETUP_LOCKED:-}" ] && command -v flock >/dev/null 2>&1; then
  exec env HORAWELD_SETUP_LOCKED=1 flock "${TMPDIR:-/tmp}/horaweld-setup.lock" bash "$0" "$@"
fi

purpose=${1:-run}

# libcanberra plays the notices' sound where the notification server plays none; xcb-shape empties the frame's
# input shape for click-through; xcb-xfixes hears a compositor come and go.
build=(cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libcanberra-dev
  libxcb-xfixes0-dev libxcb-shape0-dev)
# Qt's own Japanese texts for its standard dialogs and buttons; faces that stand in for those the windows name: a
# narrow sans serif (DejaVu Sans Condensed), Japanese gothics (IPA), a script face (URW's Z003); the sound theme
# whose notice sound libcanberra plays (the tests play it through ALSA into a file).
runtime=(libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-dejavu-core fonts-dejavu-extra
  fonts-urw-base35 sound-theme-freedesktop)
# A virtual X server with a small window manager, so windows get frames and stay-on-top means something.
virtual_x=(xvfb openbox xdotool x11-utils imagemagick)
# A private session bus, the accessibility bus and its registry, and the system python's bindings to read it.
screen_reader=(dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0)
# A desktop notification server for the moongate alerts' end-to-end test (dbus-monitor, in dbus-bin, listens), and
# the system python's GLib bindings for the test's own server that answers late.
notices=(dunst python3-gi)
# The window managers the end-to-end matrix runs under: each frames, stacks and moves windows its own way, and
# xfwm4, mutter and kwin composite (opacity only shows under a compositor). kwin draws no title bar without the
# Breeze decoration.
window_managers=(xfwm4 fluxbox icewm mutter kwin-x11 kwin-style-breeze)
# The platform themes Qt loads on the common desktops (GTK 3's on Xfce, GNOME and other GTK desktops, the desktop
# portal's where asked for): the windows' texts are tested under each.
platform_themes=(qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme)
# The tray icon's end-to-end test: an XEmbed tray, and a StatusNotifierWatcher of the test's own over GLib's D-Bus.
tray=(trayer python3-gi gir1.2-glib-2.0 dbus-daemon)
# A headless Wayland compositor and Qt's Wayland platform, for the clock's Wayland test and benchmark row.
wayland=(weston qt6-wayland)
# The settings engine's fuzz target: clang with libFuzzer and the sanitizers' runtime.
fuzzing=(clang libclang-rt-14-dev)
# The Debian package: Debian's build tools and the checkers its contents must pass (lintian, the desktop entry's
# validator, the AppStream validator, the man page's formatter).
packaging=(build-essential debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream man-db)
# The Windows program: the mingw-w64 cross compilers with POSIX threads (std::thread, std::mutex) and their tools
# (windres comes with binutils), Wine to run what they make, and what Qt's own build needs: its source package is
# fetched and unpacked with apt-get source (dpkg-dev), its build is driven by CMake and Ninja, its scripts are Perl
# and Python. The icon is scaled by ImageMagick and packed by icoutils; zip makes the archive.
windows=(cmake ninja-build make g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine wine64
  qt6-base-dev qt6-base-dev-tools perl python3 dpkg-dev xz-utils imagemagick icoutils zip xvfb)

case "$purpose" in
  run) wanted=("${build[@]}" "${runtime[@]}" "${virtual_x[@]}") ;;
  test)
    wanted=("${build[@]}" "${runtime[@]}" "${virtual_x[@]}" libgtest-dev python3 "${screen_reader[@]}" "${notices[@]}"
      "${fuzzing[@]}" "${packaging[@]}" "${window_managers[@]}" x11-apps
      "${platform_themes[@]}" "${tray[@]}")
    wanted+=("${wayland[@]}")
    ;;
  bench)
    wanted=("${build[@]}" "${runtime[@]}" "${virtual_x[@]}" x11-apps trayer "${window_managers[@]}")
    wanted+=("${wayland[@]}")
    ;;
  install) wanted=("${build[@]}" "${runtime[@]}") ;;
  fuzz) wanted=("${build[@]}" "${fuzzing[@]}") ;;
  deb) wanted=("${build[@]}" "${packaging[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  *) echo "usage: $0 run|test|bench|install|fuzz|deb|windows" >&2; exit 2 ;;
esac
# The installation checks its launcher with a validator; its test starts the launcher with GLib's.
case "$purpose" in
  install) wanted+=(desktop-file-utils) ;;
  test) wanted+=(desktop-file-utils libglib2.0-bin) ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

# Qt for Windows is built from Debian's own source package, so the Windows build needs the source entries of the
# archive the machine already installs from. Only asked for when none answers yet.
need_sources=0
if [ "$purpose" = windows ] && ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base$'; then
  need_sources=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_sources -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "Missing packages: ${missing[*]}; run this script as root or install sudo." >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $need_sources -eq 1 ]; then
  # The machine's own entries for Debian's main archive, written again as source entries in a file of our own (in
  # the format the machine uses: deb822 .sources or one-line .list); the security archive holds no qt6-base of
  # its own and is left out.
  entries=$(python3 "$(dirname "$0")/debian-sources.py")
  if [ -z "$entries" ]; then
    echo "No Debian archive found among the apt sources; add a deb-src entry for it to fetch qt6-base." >&2
    exit 1
  fi
  case "$entries" in
    Types:*) target=/etc/apt/sources.list.d/horaweld-deb-src.sources ;;
    *) target=/etc/apt/sources.list.d/horaweld-deb-src.list ;;
  esac
  echo "Adding the archive's source entries: $target"
  staged=$(mktemp)
  printf '%s\n' "$entries" >"$staged"
  "${sudo[@]}" install -m 0644 "$staged" "$target"
  rm -f "$staged"
  "${sudo[@]}" apt-get update -qq
fi
