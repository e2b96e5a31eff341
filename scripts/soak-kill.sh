#!/usr/bin/env bash
# The kill run at any size: KILLS lives of the game playing levels on one storage folder, each killed with
# SIGKILL after up to LIFE_MS milliseconds (every fifth life five times as long), local.db checked after each.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
life_ms="${2:-6000}"
source scripts/soak-program.sh
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy BM_SOAK_KILLS="$kills" BM_SOAK_LIFE_MS="$life_ms" \
    BM_SOAK_FIRST_SEED="${BM_SOAK_FIRST_SEED:-1}" \
    "$program" --gtest_filter='KillRun.*' --gtest_brief=1
