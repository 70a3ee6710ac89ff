#!/usr/bin/env bash
# Runs the GUI driver against the real kmtools.exe under Wine, on an Xvfb
# display and in a Wine prefix of its own, with a Russian locale so the ANSI
# code page is Windows-1251. Leaves screenshots in the build tree: the window
# with a file open (kmtools-window.png) and its dialogs (kmtools-edit.png,
# kmtools-find.png).
#   run_gui_tests.sh BUILD_DIR            the checks
#   run_gui_tests.sh BUILD_DIR --bench    times Open and Save, per frame and literally, and
#                                         the translation view on the dense table
#   run_gui_tests.sh BUILD_DIR --high-dpi the window on a screen of 144 dots per inch
#                                         (kmtools-*-144dpi.png)
#   run_gui_tests.sh BUILD_DIR --western  a Windows-1251 table under a Western system,
#                                         code page 1252 (kmtools-*-1252.png)
set -euo pipefail

if [ "${1:-}" = --inside-display ]; then
  build=$2 scratch=$3
  if [ "${4:-}" = --bench ]; then
    for program in kmtools kmtools_literal; do
      echo "$program:"
      wine "$build/tests/kmtools_gui_driver.exe" --bench "$(winepath -w "$build/$program.exe")" \
        "$(winepath -w "$scratch/work")" || echo "$program: the benchmark failed"
    done
    # The translation view on the dense table, as built only: a list of 1.6 million lines
    # redrawn after every one would take hours.
    wine "$build/tests/kmtools_gui_driver.exe" --bench-view "$(winepath -w "$build/kmtools.exe")" \
      "$(winepath -w "$scratch/work")" || echo "the view's benchmark failed"
    exit 0
  fi
  mode=()
  [ -z "${4:-}" ] || mode=("$4")
  wine "$build/tests/kmtools_gui_driver.exe" "${mode[@]}" "$(winepath -w "$build/kmtools.exe")" \
    "$(winepath -w "$scratch/work")" "$(winepath -w "$scratch/screenshot")" &
  driver=$!
  # The driver asks for a screenshot by writing its name and the window's geometry.
  while kill -0 "$driver" 2>/dev/null; do
    if [ -f "$scratch/screenshot" ] && [ ! -f "$scratch/screenshot.done" ]; then
      sleep 0.5  # let the frame finish painting
      read -r name geometry <"$scratch/screenshot"
      import -window root -crop "$geometry" +repage "$build/$name.png"
      touch "$scratch/screenshot.done"
    fi
    sleep 0.2
  done
  wait "$driver"
  exit $?
fi

build=$(cd "$1" && pwd)
[ "${2:-}" != --western ] || export KM_WINE_LOCALE=en_US.UTF-8
source "$(dirname "$0")/../../scripts/wine_prefix.sh" --scratch
mkdir -p "$scratch/work"
case "${2:-}" in
  --bench) ;;
  --high-dpi)
    # What the display settings' 150 % give: 144 dots per inch, for every program.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    wineserver -w
    rm -f "$build"/kmtools-*-144dpi.png
    ;;
  --western) rm -f "$build"/kmtools-*-1252.png ;;
  *)
    for shot in "$build"/kmtools-*.png; do
      case "$shot" in *-144dpi.png | *-1252.png) ;; *) rm -f "$shot" ;; esac
    done
    ;;
esac

status=0
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-display "$build" "$scratch" "${2:-}" ||
  status=$?
if [ "${2:-}" != --bench ]; then
  for shot in "$build"/kmtools-*.png; do [ -f "$shot" ] && echo "screenshot: $shot"; done
fi
exit "$status"
