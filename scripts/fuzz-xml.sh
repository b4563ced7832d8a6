#!/usr/bin/env bash
# Fuzzes the second library's XML parser and writer with libFuzzer for a
# bounded time. Builds tests/libtkdrx/xml/fuzz/fuzz_xml with clang
# (-DKV_FUZZ=ON), seeds the corpus with the fiscal samples, and runs.
#
#   scripts/fuzz-xml.sh [seconds=60] [build-dir=build/fuzz]
#
# KV_FUZZ_SEED=n fixes libFuzzer's seed, so a run can be repeated.
#
# A crash, leak, time-out or failed invariant leaves a "crash-*", "leak-*" or
# "timeout-*" file in the build directory and makes the script fail; add each
# such input as a case of XmlHostile.StoppingPointsAndFuzzRegressions.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
build=${2:-build/fuzz}
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DKV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_xml -j"$(nproc)" >"$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }

corpus="$build/fuzz-xml-corpus"
mkdir -p "$corpus"
cp tests/libtkdrx/xml/fuzz/seeds/* "$corpus"/
if [ -d ../shared/data/fiscal-samples ]; then cp ../shared/data/fiscal-samples/*.xml "$corpus"/; fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seed=()
[ -n "${KV_FUZZ_SEED:-}" ] && seed=(-seed="$KV_FUZZ_SEED")
"$build/bin/fuzz_xml" "${seed[@]}" -dict=tests/libtkdrx/xml/fuzz/xml.dict -max_total_time="$secs" -timeout=10 \
  -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 -artifact_prefix="$build/" "$corpus"
