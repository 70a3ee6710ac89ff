#!/usr/bin/env bash
# Builds and runs every test: the native build under AddressSanitizer and UBSan,
# the 32-bit Windows build under Wine, a short run of each fuzzer, and the
# formatting check. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== native build, tests under ASan and UBSan"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native -j "$(nproc)"

echo "== 32-bit Windows build, tests under Wine"
cmake --preset win32 >/dev/null
cmake --build --preset win32
export WINEPREFIX="$PWD/build/win32/wineprefix"
trap 'wineserver -k 2>/dev/null || true' EXIT
ctest --preset win32

echo "== fuzzers, briefly"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for fuzzer in reader_fuzzer strings_text_fuzzer; do
  corpus="build/fuzz/corpus/$fuzzer"
  mkdir -p "$corpus"
  "build/fuzz/fuzz/$fuzzer" -max_total_time=20 -print_final_stats=0 "$corpus" 2>&1 | tail -n 1
done
echo "fuzzers: 2 passed, 0 failed"
