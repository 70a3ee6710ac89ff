#!/usr/bin/env bash
# Runs the GUI driver against the real kmtools.exe under Wine, on an Xvfb
# display and in a Wine prefix of its own, with a Russian locale so the ANSI
# code page is Windows-1251. Leaves the screenshot as a PNG in the build tree.
#   run_gui_tests.sh BUILD_DIR
set -euo pipefail

if [ "${1:-}" = --inside-display ]; then
  # Programs in this prefix run in a virtual desktop, which draws their frames.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  exec wine "$2/tests/kmtools_gui_driver.exe" "$(winepath -w "$2/kmtools.exe")" \
    "$(winepath -w "$3/work")" "$(winepath -w "$3/window.bmp")"
fi

build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/work"

status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-display "$build" "$scratch" || status=$?
if [ -f "$scratch/window.bmp" ]; then
  convert "$scratch/window.bmp" "$build/kmtools-window.png"
  echo "screenshot: $build/kmtools-window.png"
fi
exit "$status"
