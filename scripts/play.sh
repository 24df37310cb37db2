#!/usr/bin/env bash
# Builds the game and runs it; any arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target play
exec build/release/game/play/play "$@"
