#!/usr/bin/env bash
# The main job: builds kmtools.exe and starts it (on Linux under Wine, with a
# Russian locale so that its Windows-1251 texts show as Cyrillic).
#   bash scripts/run.sh              the window; with no display, on a virtual one
#   bash scripts/run.sh kmcmp ARGS   the command line instead (kmcmp --help)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null

if [ "${1:-}" = kmcmp ]; then
  shift
  cmake --preset native >/dev/null
  cmake --build --preset native --target kmcmp >/dev/null
  exec build/native/kmcmp "$@"
fi

cmake --preset win32 >/dev/null
cmake --build --preset win32 --target kmtools >/dev/null
export LANG=ru_RU.UTF-8 WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$HOME/.local/share/kmtools/wineprefix}"
bash scripts/wine_prefix.sh "$WINEPREFIX"
if [ -n "${DISPLAY:-}" ]; then
  exec wine build/win32/kmtools.exe
fi
echo "No display: kmtools runs on a virtual one (xvfb-run) until it is closed."
exec xvfb-run -a wine build/win32/kmtools.exe
