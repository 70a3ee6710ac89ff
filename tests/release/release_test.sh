#!/usr/bin/env bash
# Makes the release zip from BUILD_DIR, checks what it holds, unpacks it into
# a folder with a Cyrillic name, and runs both programs from there under Wine,
# in a Wine prefix and on an Xvfb display of this test's own.
#   release_test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
source "$root/scripts/wine_prefix.sh" --scratch
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "PASS: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

zip=$(bash "$root/scripts/release.sh" "$build" "$scratch/out")
version=$(sed -n 's/^#define KMTOOLS_VERSION "\(.*\)"$/\1/p' "$build/generated/version.h")
check "the zip is named for the version" test "$(basename "$zip")" = "kmtools-$version-win32.zip"
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
expected="kmtools-$version-win32/ kmtools-$version-win32/LICENSE.txt kmtools-$version-win32/README.txt kmtools-$version-win32/kmcmp.exe kmtools-$version-win32/kmtools.exe "
check "it holds the two programs, README.txt and LICENSE.txt" test "$listed" = "$expected"

folder="$scratch/Перевод игры"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
dir="$folder/kmtools-$version-win32"
crlf_only() { ! grep -q $'[^\r]$' "$1" && ! grep -qx '' "$1"; }
check "README.txt has CR LF line ends" crlf_only "$dir/README.txt"
check "LICENSE.txt has CR LF line ends" crlf_only "$dir/LICENSE.txt"
check "README.txt names the version" grep -q "kmtools $version" "$dir/README.txt"

cd "$dir"
check "kmcmp --version, run from the Cyrillic folder" \
  test "$(wine kmcmp.exe --version | tr -d '\r')" = "kmcmp $version"
# A small table of no known kind: two words, three records, a trailer word.
printf '\x07\x00\x00\x00\x00\x00\x00\x80\x06\x00\x00\x00Sword\x00\x05\x00\x00\x00Ring\x00\x08\x00\x00\x00Shield!\x00\x09\x00\x00\x00' >table.cmp
wine kmcmp.exe export table.cmp --kind any -o table.txt
check "kmcmp export writes the texts beside the table" test "$(cat table.txt)" = $'Sword\r\nRing\r\nShield!\r'
# The commands above started this prefix's Wine without a display; the window
# needs it started anew, on the virtual one. The program is started as a
# Windows shell starts it, from its own folder.
wineserver -k 2>/dev/null || true
wineserver -w
check "the window opens and closes with exit code 0" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
  'wine kmtools.exe & program=$!
   wine "$1" --close-the-window || { kill "$program"; exit 1; }
   wait "$program"' _ "$build/tests/kmtools_gui_driver.exe"

echo "$failures failed"
exit "$failures"
