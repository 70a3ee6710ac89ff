#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them: the core on a treasure-sized,
# a sparse and a dense table, reading very long lines of text files, and
# matching two versions of a table (Google Benchmark; arguments go to each),
# then whole kmcmp processes on the dense table beside a process that only
# reads it, and kmcmp update beside msgmerge on two versions of a synthetic game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/kmcore_bench "$@"
build/bench/bench/kmtext_bench "$@"
build/bench/bench/kmmatch_bench "$@"
python3 bench/process_bench.py build/bench
python3 bench/update_bench.py build/bench
