#!/usr/bin/env bash
# Builds kmcmp and runs it: with arguments, as given (kmcmp --help lists them);
# without, on a freshly made sample treasure.cmp, showing what it finds there
# and its first exported lines.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset native >/dev/null
cmake --build --preset native --target kmcmp make_sample_cmp >/dev/null
if [ $# -gt 0 ]; then
  exec build/native/kmcmp "$@"
fi
sample="build/sample/treasure.cmp"
mkdir -p build/sample
build/native/make_sample_cmp treasure "$sample"
build/native/kmcmp info "$sample"
build/native/kmcmp export "$sample" -o - | head -n 5 | iconv -f cp1251
