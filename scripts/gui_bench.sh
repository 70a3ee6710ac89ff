#!/usr/bin/env bash
# Times Open and Save of a treasure-sized table in the real program under Wine
# and Xvfb, as built (updates shown once per frame) and with every update shown
# at once. The second takes a minute or more.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset win32-bench >/dev/null
cmake --build --preset win32-bench
bash tests/gui/run_gui_tests.sh build/win32-bench --bench
