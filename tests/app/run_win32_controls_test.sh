#!/usr/bin/env bash
# Runs the Win32 controls' tests under Wine on an Xvfb display, in a Wine
# prefix of their own (virtual desktop, Russian locale). The tests ask for a
# screenshot by writing its name and the window's geometry to the file
# "screenshot"; it is left in the build tree (win32-controls.png).
#   run_win32_controls_test.sh BUILD_DIR
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

if [ "${1:-}" = --inside-display ]; then
  build=$2
  wine "$build/tests/kmgui_win32_tests.exe" &
  tests=$!
  while kill -0 "$tests" 2>/dev/null; do
    if [ -f screenshot ] && [ ! -f screenshot.done ]; then
      sleep 0.5  # let the frame finish painting
      read -r name geometry <screenshot
      import -window root -crop "$geometry" +repage "$build/$name.png"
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
rm -f "$build/win32-controls.png"
status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash "$self" --inside-display "$build" || status=$?
[ -f "$build/win32-controls.png" ] && echo "screenshot: $build/win32-controls.png"
exit "$status"
