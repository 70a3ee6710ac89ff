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
LANG=ru_RU.UTF-8 bash scripts/wine_prefix.sh "$WINEPREFIX"
ctest --preset win32

echo "== fuzzers, briefly"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# Each runs for 20 s; a crash or a failed check stops it with a report and a
# non-zero status, which ends this script.
for fuzzer in build/fuzz/fuzz/*_fuzzer; do
  corpus="build/fuzz/corpus/$(basename "$fuzzer")"
  mkdir -p "$corpus"
  "$fuzzer" -max_total_time=20 -print_final_stats=1 "$corpus" >"$corpus.log" 2>&1 ||
    { cat "$corpus.log"; exit 1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$corpus.log")
  edges=$(grep -o 'cov: [0-9]*' "$corpus.log" | tail -n 1 | tr -dc '0-9')
  echo "$(basename "$fuzzer"): $runs inputs in 20 s, $edges edges covered, no failure"
done
