#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (the fuzz preset: clang 14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each of them, all
# at once, for a few seconds on a copy of its seed corpus in build/fuzz.
# Fails when any target finds a crash, a leak, a sanitizer report, a broken
# check or an input that runs too long; the input is kept in
# build/fuzz/findings/ and the target's log in build/fuzz/logs/.
#
#   scripts/fuzz.sh [--seconds N] [--keep-corpus] [target...]
#
#   --seconds N     how long each target runs (default 5)
#   --keep-corpus   go on from the corpus an earlier run grew instead of the seeds alone
#   target...       only these (the FUZZ_TARGETS of tests/fuzz/CMakeLists.txt)
#
# To look into a kept input: build/fuzz/tests/fuzz/fuzz_<target> FILE
# (FUZZ_LOG=1 shows the runtime's log; add -minimize_crash=1 -runs=10000 to
# make it smaller).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=5
keep_corpus=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || { echo "fuzz.sh: --seconds takes a whole number above 0" >&2; exit 2; }
      seconds=$2
      shift 2
      ;;
    --keep-corpus) keep_corpus=1; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
# The targets are the ones tests/fuzz/CMakeLists.txt builds.
read -r -a all <<<"$(sed -n 's/^set(FUZZ_TARGETS \(.*\))$/\1/p' tests/fuzz/CMakeLists.txt)"
[ ${#all[@]} -gt 0 ] || { echo "fuzz.sh: tests/fuzz/CMakeLists.txt lists no FUZZ_TARGETS" >&2; exit 2; }
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${all[@]}")
fi
for t in "${targets[@]}"; do
  if [[ ! " ${all[*]} " =~ " $t " ]]; then
    echo "fuzz.sh: no fuzz target '$t' (targets: ${all[*]})" >&2
    exit 2
  fi
done

scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j"${FUZZ_BUILD_JOBS:-8}"

build=$root/build/fuzz
bin=$build/tests/fuzz
mkdir -p "$build/logs" "$build/findings" "$build/corpus"

# The targets' files go to a scratch folder (in memory when the machine has
# one), never to the user's data folder.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=$build
scratch=$(mktemp -d "$scratch_base/dioramas-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch GAME_DATA_DIR=$scratch/data GAME_ASSETS=$root/assets
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

# Dictionaries: words the mutations splice in. The JSON targets share the
# JSON one; the scene target adds every registered type and field name.
json_targets=" scene_file settings_store shared_storage_file save_slots cloud_preferences records "
mkdir -p "$build/dict"
"$bin/fuzz_scene_file" --dump-dict="$build/dict/registry.dict"

pids=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  [ "$keep_corpus" -eq 1 ] || rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$root/tests/fuzz/corpus/$t/"* "$corpus/"
  # A small level for each registered component type, every field written out.
  [ "$t" = scene_file ] && "$bin/fuzz_scene_file" --dump-seeds="$corpus"
  dict=$build/dict/$t.dict
  : >"$dict"
  [[ "$json_targets" =~ " $t " ]] && cat "$root/tests/fuzz/dict/json.dict" >>"$dict"
  [ -f "$root/tests/fuzz/dict/$t.dict" ] && cat "$root/tests/fuzz/dict/$t.dict" >>"$dict"
  [ "$t" = scene_file ] && cat "$build/dict/registry.dict" >>"$dict"
  # -timeout: one input running this long is a hang.
  "$bin/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" -dict="$dict" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log=$build/logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ] || grep -qE '^(==[0-9]+==ERROR|SUMMARY: |==FUZZ==)|runtime error:' "$log"; then
    failed+=("$t")
    echo "FAILED $t (exit $status); log: $log"
    grep -E 'ERROR|SUMMARY|runtime error|==FUZZ==|Test unit written|^    #[0-9] ' "$log" | head -30 | cut -c1-240 | sed 's/^/  /'
  else
    echo "ok $t: ${runs:-?} inputs in ${seconds}s"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
