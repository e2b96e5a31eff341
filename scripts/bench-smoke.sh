#!/usr/bin/env bash
# Runs every benchmark program once with a tiny time budget, so CI notices one that crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for b in build/default/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.01 >/dev/null
done
