#!/usr/bin/env bash
# The monkey run at any size: SEEDS seeds (from FIRST_SEED, default 1) of FRAMES frames each, headless.
# A failure prints its seed and frame; BM_SOAK_FIRST_SEED=<seed> scripts/soak-monkey.sh 1 <frames> replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-10}"
frames="${2:-10000}"
program=build/default/tests/soak_tests
[ -x "$program" ] || { echo "build first: cmake --build --preset default --target soak_tests" >&2; exit 2; }
# A copy of its own: a rebuild during a long run must not change the program under it (the kill run starts
# it again for every life).
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/soak_tests"
program="$copy/soak_tests"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BM_SOAK_SEEDS="$seeds" BM_SOAK_FRAMES="$frames" \
    BM_SOAK_FIRST_SEED="${BM_SOAK_FIRST_SEED:-1}" \
    "$program" --gtest_filter='Seeds/Monkey.*' --gtest_brief=1
