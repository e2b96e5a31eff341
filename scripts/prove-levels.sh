#!/usr/bin/env bash
# Plays every level SEEDS times (default 20) with the level bot, headless, and writes docs/levels.md, its
# plot docs/levels.png and the runs themselves, docs/levels-runs.tsv (scripts/tune-levels.py reads them).
# BM_JOBS caps the parallel players (default: every core). LEVELS="12 40 41" plays only those levels and puts
# their runs in place of theirs in docs/levels-runs.tsv before the report.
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
levels="${LEVELS:-$(seq 1 180)}"
printf '%s\n' $levels | xargs -P "$jobs" -I{} sh -c "\"$runner\" play {} {} $seeds 2>/dev/null > \"$work/{}.tsv\""
mkdir -p docs
if [ -n "${LEVELS:-}" ] && [ -f docs/levels-runs.tsv ]; then
    pattern="$(printf '^%s\t|' $levels)"
    grep -Ev "${pattern%|}" docs/levels-runs.tsv > "$work/kept.tsv" || true
    cat "$work/kept.tsv" "$work"/[0-9]*.tsv | sort -n -k1,1 -k2,2 > "$work/runs.tsv"
else
    cat "$work"/*.tsv | sort -n -k1,1 -k2,2 > "$work/runs.tsv"
fi
cp "$work/runs.tsv" docs/levels-runs.tsv
"$runner" report "$work/runs.tsv" g3/json/level-stars-v0015.json docs
