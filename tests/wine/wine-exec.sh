#!/usr/bin/env bash
# Starts one cross-built test program under Wine, stopped after HORAWELD_WINE_TIMEOUT seconds (120). CMake puts it
# before every Windows test's command. It runs only in the prefix tests/wine/run-tests.sh made for the run, so a
# test started some other way can never use (or make) the user's own prefix.
set -uo pipefail
if [ -z "${HORAWELD_WINE_RUN:-}" ] || [ "${WINEPREFIX:-}" != "$HORAWELD_WINE_RUN/wineprefix" ] ||
  [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "error: the Windows tests run under tests/wine/run-tests.sh, which makes a Wine prefix of the run's own" >&2
  exit 1
fi
exec timeout -k 5 "${HORAWELD_WINE_TIMEOUT:-120}" wine "$@"
