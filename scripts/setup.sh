#!/usr/bin/env bash
# Installs everything the build and the tests need on Debian 12, as root.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 fonts-wine xvfb xauth x11-apps imagemagick locales python3
  gettext translate-toolkit python3-polib zip unzip strace libpugixml-dev dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page from the locale: ru_RU gives Windows-1251,
# en_US (for the test of a Western system) Windows-1252.
for wanted in ru_RU en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^$wanted\.utf-\?8\$"; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" localedef -i "$wanted" -f UTF-8 "$wanted.UTF-8"
  fi
done

# The Windows build compiles pugixml from Debian's own source package, as
# Debian has no MinGW build of it: a deb-src entry of the system's own
# bookworm archive (its deb entry's URIs, suites and key), and the source,
# verified by apt, unpacked once into a folder of its version, which
# "pugixml" points at.
deps=/opt/kmtools-deps
deb_src=/etc/apt/sources.list.d/kmtools-deb-src.sources
system_sources=/etc/apt/sources.list.d/debian.sources
wanted_src=""
if [ -f "$system_sources" ]; then
  wanted_src=$(awk -v RS= '/Suites:[^\n]*bookworm/ && !/bookworm-security/ { print; exit }' \
    "$system_sources" | sed -e '/^#/d' -e 's/^Types:.*/Types: deb-src/')
fi
if [ -z "$wanted_src" ]; then
  wanted_src='Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ "$(cat "$deb_src" 2>/dev/null)" != "$wanted_src" ]; then
  printf '%s\n' "$wanted_src" | "${as_root[@]}" tee "$deb_src" >/dev/null
  "${as_root[@]}" apt-get update -q
elif ! apt-cache showsrc --only-source pugixml 2>/dev/null | grep -q '^Version:'; then
  "${as_root[@]}" apt-get update -q
fi
version=$(apt-cache showsrc --only-source pugixml | sed -n 's/^Version: //p' | sort -V | tail -n 1)
upstream=${version#*:}
upstream=${upstream%-*}
if [ ! -f "$deps/pugixml-$upstream/src/pugixml.cpp" ]; then
  "${as_root[@]}" mkdir -p "$deps"
  (cd "$deps" && "${as_root[@]}" apt-get source -q "pugixml=$version")
fi
if [ "$(readlink "$deps/pugixml" 2>/dev/null)" != "pugixml-$upstream" ]; then
  "${as_root[@]}" ln -sfn "pugixml-$upstream" "$deps/pugixml"
fi
