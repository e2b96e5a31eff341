#!/usr/bin/env bash
# The monkey run at any size: SEEDS seeds (from FIRST_SEED, default 1) of FRAMES frames each, headless.
# A failure prints its seed and frame; BM_SOAK_FIRST_SEED=<seed> scripts/soak-monkey.sh 1 <frames> replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-10}"
frames="${2:-10000}"
source scripts/soak-program.sh
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BM_SOAK_SEEDS="$seeds" BM_SOAK_FRAMES="$frames" \
    BM_SOAK_FIRST_SEED="${BM_SOAK_FIRST_SEED:-1}" \
    "$program" --gtest_filter='Seeds/Monkey.*' --gtest_brief=1
