#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (headless). Extra arguments choose
# the preset (default: "default"), e.g. scripts/test.sh asan. BM_JOBS caps the parallel build and test
# jobs on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh
cmake --preset "$preset"
jobs="${BM_JOBS:-$(nproc)}"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" ${BM_JOBS:+-j "$BM_JOBS"}
if [ "$preset" = "default" ]; then
    scripts/bench-smoke.sh
fi
