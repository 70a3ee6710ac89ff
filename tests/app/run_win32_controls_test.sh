#!/usr/bin/env bash
# Runs the Win32 controls' tests under Wine on an Xvfb display, in a Wine
# prefix of their own (virtual desktop, Russian locale). The tests ask for a
# screenshot by writing its name and the window's geometry to the file
# "screenshot"; it is left in the build tree (win32-controls.png).
#   run_win32_controls_test.sh BUILD_DIR             at 96 dots per inch
#   run_win32_controls_test.sh BUILD_DIR --high-dpi  at 144 (win32-controls-144dpi.png)
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

if [ "${1:-}" = --inside-display ]; then
  build=$2 suffix=$3
  wine "$build/tests/kmgui_win32_tests.exe" &
  tests=$!
  while kill -0 "$tests" 2>/dev/null; do
    if [ -f screenshot ] && [ ! -f screenshot.done ]; then
      sleep 0.5  # let the frame finish painting
      read -r name geometry <screenshot
      import -window root -crop "$geometry" +repage "$build/$name$suffix.png"
      touch screenshot.done
    fi
    sleep 0.2
  done
  wait "$tests"
  exit $?
fi

build=$(cd "$1" && pwd)
source "$(dirname "$self")/../../scripts/wine_prefix.sh" --scratch
cd "$scratch"
if [ "${2:-}" = --high-dpi ]; then
  # What the display settings' 150 % give: 144 dots per inch, for every program.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  wineserver -w
fi
suffix=$([ "${2:-}" = --high-dpi ] && echo -144dpi || true)
for name in win32-controls win32-controls-first; do
  rm -f "$build/$name$suffix.png"
done
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" --inside-display "$build" "$suffix" ||
  status=$?
for name in win32-controls win32-controls-first; do
  [ -f "$build/$name$suffix.png" ] && echo "screenshot: $build/$name$suffix.png"
done
exit "$status"
