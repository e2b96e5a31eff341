#!/usr/bin/env bash
# The network-fault run at any size: SEEDS seeds (from BM_SOAK_FIRST_SEED, default 1), each a whole login,
# sync, store purchase and the three service purchases against a peer that answers every request at random.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-40}"
program=build/default/tests/soak_tests
[ -x "$program" ] || { echo "build first: cmake --build --preset default --target soak_tests" >&2; exit 2; }
# A copy of its own: a rebuild during a long run must not change the program under it (the kill run starts
# it again for every life).
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/soak_tests"
program="$copy/soak_tests"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BM_SOAK_SEEDS="$seeds" BM_SOAK_FIRST_SEED="${BM_SOAK_FIRST_SEED:-1}" \
    "$program" --gtest_filter='Seeds/NetworkFaults.*' --gtest_brief=1
