#!/usr/bin/env bash
# Builds and runs every test in each configuration the libraries ship in:
# native, 32-bit x86 (the deployment target), ASan + UBSan, and
# ThreadSanitizer (the engine's worker thread beside the callers).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
passed=0; failed=0; status=0

run_config() {
  local name=$1; shift
  echo "=== configuration: $name"
  if ! cmake -S . -B "build/$name" "$@" >"build/$name.configure.log" 2>&1; then
    cat "build/$name.configure.log"; status=1; failed=$((failed + 1)); return
  fi
  if ! cmake --build "build/$name" -j"$jobs" >"build/$name.build.log" 2>&1; then
    grep -E 'error|Error' "build/$name.build.log" | head -50; status=1; failed=$((failed + 1)); return
  fi
  local out="build/$name.ctest.log"
  (cd "build/$name" && ctest -j"$jobs" --output-on-failure --timeout 600) >"$out" 2>&1
  local rc=$?
  grep -E 'tests passed|\*\*\*(Failed|Timeout|Exception)' "$out" | tail -40
  local total fails
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$out" | tail -1)
  fails=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$out" | tail -1)
  total=${total:-0}; fails=${fails:-0}
  if [ $rc -ne 0 ]; then
    # Failed cases run once more, alone; every case that passes only then is
    # named, so a timing-dependent test can't hide.
    local first again
    first=$(sed -n '/The following tests FAILED/,$p' "$out" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*/\1/p')
    (cd "build/$name" && ctest --rerun-failed --output-on-failure --timeout 600) >"$out.again" 2>&1
    rc=$?
    again=$(sed -n '/The following tests FAILED/,$p' "$out.again" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*/\1/p')
    while IFS= read -r t; do
      [ -n "$t" ] || continue
      grep -qxF -- "$t" <<<"$again" || echo "NEEDED A SECOND RUN ($name): $t"
    done <<<"$first"
    fails=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$out.again" | tail -1)
    fails=${fails:-0}
    [ $rc -eq 0 ] || { status=1; sed -n '/The following tests FAILED/,$p' "$out.again"; }
  fi
  passed=$((passed + total - fails)); failed=$((failed + fails))
}

mkdir -p build
run_config native -DKV_BENCH=ON
run_config m32 -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake
run_config asan -DKV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
run_config tsan -DKV_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
# Every fuzz target, for a bounded time each with a fixed seed.
fuzz_secs=${KV_FUZZ_SECONDS:-20}
echo "=== fuzz: every target (${fuzz_secs} s each)"
if KV_FUZZ_SEED=1 scripts/fuzz.sh "$fuzz_secs" build/fuzz >build/fuzz.log 2>&1; then
  passed=$((passed + 1)); grep -E '^(===|stat::number_of_executed_units)' build/fuzz.log || true
else
  failed=$((failed + 1)); status=1; tail -60 build/fuzz.log
fi
echo "$passed passed, $failed failed"
exit $status
