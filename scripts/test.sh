#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test with ctest; then builds a release build and runs every test
# there too (a test must not depend on the build type). Arguments go to both
# ctest runs. Last, a short fuzzing run of every fuzz target (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The main-thread queue and the logger are used from several threads: their
# test programs also run under ThreadSanitizer (any report fails the run).
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target test_engine_platform test_game_core
for t in engine/platform/test_engine_platform game/core/test_game_core; do
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "build/tsan/tests/$t" --gtest_brief=1
done
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan "$@"
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release "$@"
scripts/fuzz.sh
