#!/usr/bin/env bash
# The network-fault run at any size: SEEDS seeds (from BM_SOAK_FIRST_SEED, default 1), each a whole login,
# sync, store purchase and the three service purchases against a peer that answers every request at random.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-40}"
source scripts/soak-program.sh
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BM_SOAK_SEEDS="$seeds" BM_SOAK_FIRST_SEED="${BM_SOAK_FIRST_SEED:-1}" \
    "$program" --gtest_filter='Seeds/NetworkFaults.*' --gtest_brief=1
