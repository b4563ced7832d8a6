#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (-DKV_FUZZ=ON) and runs each for a
# bounded time.
#
#   scripts/fuzz.sh [seconds=60] [build-dir=build/fuzz] [target ...]
#
# A target <name> is tests/.../fuzz_<name>.cpp; beside it <name>.dict and
# seeds/, and optionally project-seeds (globs under tests/data, one a line) and
# shared-seeds (globs under ../shared/data, copied in when that folder is
# present), and optionally <name>.options: libFuzzer flags of that target
# alone, given after the common ones so they take their place. Without
# target names every target
# runs. The corpus is made afresh each run, so KV_FUZZ_SEED=n repeats a run.
# KV_FUZZ_RUNS=n runs each target for n executions instead of a time.
#
# A crash, leak, time-out or failed invariant leaves a "crash-*", "leak-*" or
# "timeout-*" file in the build directory and makes the script fail; add each
# such input to the target's seeds and as a test case of the code it found.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
build=${2:-build/fuzz}
shift $(( $# > 2 ? 2 : $# ))
mkdir -p "$build"
# Absolute: a target may change its working directory.
build=$(cd "$build" && pwd)
root=$(pwd)

declare -A dirs=()
while IFS= read -r f; do
  n=$(basename "$f" .cpp); n=${n#fuzz_}
  dirs[$n]=$root/$(dirname "$f")
done < <(find tests -name 'fuzz_*.cpp' | sort)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < <(printf '%s\n' "${!dirs[@]}" | sort)

CC=clang CXX=clang++ cmake -S . -B "$build" -DKV_FUZZ=ON -DKV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
names=()
for t in "${targets[@]}"; do
  [ -n "${dirs[$t]:-}" ] || { echo "no fuzz target $t" >&2; exit 1; }
  names+=("fuzz_$t")
done
cmake --build "$build" --target "${names[@]}" -j"$(nproc)" >"$build/build.log" 2>&1 ||
  { tail -50 "$build/build.log"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seed=()
[ -n "${KV_FUZZ_SEED:-}" ] && seed=(-seed="$KV_FUZZ_SEED")
status=0
for t in "${targets[@]}"; do
  d=${dirs[$t]}
  corpus="$build/corpus-$t"
  rm -rf "$corpus"; mkdir -p "$corpus"
  [ -d "$d/seeds" ] && cp "$d"/seeds/* "$corpus"/ 2>/dev/null || true
  if [ -f "$d/project-seeds" ]; then
    while IFS= read -r g; do
      [ -n "$g" ] && cp tests/data/$g "$corpus"/ 2>/dev/null || true
    done <"$d/project-seeds"
  fi
  if [ -f "$d/shared-seeds" ] && [ -d ../shared/data ]; then
    while IFS= read -r g; do
      [ -n "$g" ] && cp ../shared/data/$g "$corpus"/ 2>/dev/null || true
    done <"$d/shared-seeds"
  fi
  dict=()
  [ -f "$d/$t.dict" ] && dict=(-dict="$d/$t.dict")
  opcoes=()
  [ -f "$d/$t.options" ] && read -r -a opcoes <"$d/$t.options"

  echo "=== fuzz_$t: ${secs} s"
  limit=(-max_total_time="$secs")
  [ -n "${KV_FUZZ_RUNS:-}" ] && limit=(-runs="$KV_FUZZ_RUNS")
  if ! "$build/bin/fuzz_$t" "${seed[@]}" "${dict[@]}" "${limit[@]}" -timeout=10 \
      -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 -artifact_prefix="$build/$t-" "${opcoes[@]}" "$corpus" \
      >"$build/$t.log" 2>&1; then
    tail -40 "$build/$t.log"; status=1
  fi
  grep -E '^stat::number_of_executed_units' "$build/$t.log" || true
done
exit $status
