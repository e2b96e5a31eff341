#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (headless). Extra arguments choose
# the preset (default: "default"), e.g. scripts/test.sh asan.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
if [ "$preset" = "default" ]; then
    scripts/bench-smoke.sh
fi
