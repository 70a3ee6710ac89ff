#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/kmcore_bench "$@"
