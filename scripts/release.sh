#!/usr/bin/env bash
# Makes the download for Windows users: kmtools-VERSION-win32.zip with
# kmtools.exe, kmcmp.exe, README.txt and LICENSE.txt (text with CR LF).
#   bash scripts/release.sh                      builds the win32 preset, zips into dist/
#   bash scripts/release.sh BUILD_DIR OUT_DIR    zips what BUILD_DIR holds
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  bash scripts/setup.sh >/dev/null
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 --target kmtools kmcmp
  set -- build/win32 dist
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -n 's/^#define KMTOOLS_VERSION "\(.*\)"$/\1/p' "$build/generated/version.h")
name="kmtools-$version-win32"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name"
cp "$build/kmtools.exe" "$build/kmcmp.exe" "$stage/$name/"
# UTF-8 with its mark, so that every Notepad shows the few Cyrillic words.
{ printf '\357\273\277'; sed "s/@VERSION@/$version/" docs/README-windows.txt | sed 's/$/\r/'; } \
  >"$stage/$name/README.txt"
sed 's/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -r -X "$out/$name.zip" "$name")
echo "$out/$name.zip"
