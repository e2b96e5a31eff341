#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game, e.g. --window 600x1024.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec build/default/brightmoss "$@"
