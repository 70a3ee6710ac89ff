#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them: the core on a treasure-sized,
# a sparse and a dense table, reading very long lines of text files, and
# matching two versions of a table, the translation view's core on 1.5 million
# records (Google Benchmark; arguments go to each),
# then whole kmcmp processes on the dense table beside the floor of each job and
# beside the kmcmp of the last release, built from its commit, and kmcmp update
# beside msgmerge on two versions of a synthetic game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/kmcore_bench "$@"
build/bench/bench/kmtext_bench "$@"
build/bench/bench/kmmatch_bench "$@"
build/bench/bench/kmview_bench "$@"

# The last release ("A release a Windows translator can download"), from its
# commit's own files, built as this one is.
release=50eb9fca8e7dc84ea0ef6af957c8dcc31d723758
if [ ! -x build/release/build/kmcmp ]; then
  rm -rf build/release && mkdir -p build/release/src
  git archive "$release" | tar -x -C build/release/src
  cmake -S build/release/src -B build/release/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKM_TESTS=OFF >/dev/null
  cmake --build build/release/build --target kmcmp >/dev/null
fi
python3 bench/process_bench.py build/bench --before build/release/build/kmcmp
python3 bench/update_bench.py build/bench
