#!/usr/bin/env bash
# Makes the Wine prefix PREFIX ready for the program: creates it, and gives it
# Wine's own fonts. Debian's Wine 8 looks for them only in the prefix's
# C:\windows\Fonts, which its prefix setup leaves empty (it ships them in
# /usr/share/wine/fonts); without them there is no Marlett, and the caption
# buttons draw as the letters "0 1 r", nor Tahoma for the dialogs.
#   bash scripts/wine_prefix.sh PREFIX [--virtual-desktop]
# --virtual-desktop: programs run in a Wine desktop of 1024x768, which draws
# their frames itself: for displays with no window manager (Xvfb).
#
#   source scripts/wine_prefix.sh --scratch
# in a test script: makes a scratch folder, $scratch, with a prefix of its own
# in it ($WINEPREFIX, virtual desktop, Russian locale so that the ANSI code
# page is Windows-1251); when the script exits, that prefix's Wine is ended
# and the folder removed.
set -euo pipefail

ReadyWinePrefix() {
  local prefix=$1
  export WINEPREFIX="$prefix" WINEDEBUG=-all
  if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  local fonts="$prefix/drive_c/windows/Fonts" font
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*; do
    [ -e "$fonts/$(basename "$font")" ] || cp "$font" "$fonts/"
  done
  if [ "${2:-}" = --virtual-desktop ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    wineserver -w  # the desktop takes the setting when the prefix starts anew
  fi
}

if [ "${1:-}" = --scratch ]; then
  scratch=$(mktemp -d)
  # KM_WINE_LOCALE=en_US.UTF-8 gives a Western system (code page 1252) instead.
  export LANG=${KM_WINE_LOCALE:-ru_RU.UTF-8} LC_ALL=${KM_WINE_LOCALE:-ru_RU.UTF-8}
  EndScratchWine() {
    wineserver -k 2>/dev/null || true  # this prefix's Wine only
    rm -rf "$scratch"
  }
  trap EndScratchWine EXIT
  ReadyWinePrefix "$scratch/prefix" --virtual-desktop
else
  ReadyWinePrefix "$@"
fi
