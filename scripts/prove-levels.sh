#!/usr/bin/env bash
# Plays every level SEEDS times (default 20) with the level bot, headless, and writes docs/levels.md, its
# plot docs/levels.png and docs/levels-stars.txt (the star thresholds the runs suggest: level, two, three in
# thousands). BM_JOBS caps the parallel players (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-20}"
jobs="${BM_JOBS:-$(nproc)}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --build --preset default -j "$jobs" --target bm_prove_levels
runner=build/default/tests/bm_prove_levels
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One level per job, hardest-first order does not matter: the runs are independent.
seq 1 180 | xargs -P "$jobs" -I{} sh -c "\"$runner\" play {} {} $seeds 2>/dev/null > \"$work/{}.tsv\""
cat "$work"/*.tsv > "$work/runs.tsv"
mkdir -p docs
cp "$work/runs.tsv" docs/levels-runs.tsv
"$runner" report "$work/runs.tsv" g3/json/level-stars-v0015.json docs
