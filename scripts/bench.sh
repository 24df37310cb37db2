#!/usr/bin/env bash
# Builds the benchmarks in release and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
for b in build/release/bench/*/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
