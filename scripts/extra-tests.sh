#!/usr/bin/env bash
# extra-tests.sh TOP: the checks that follow the two normal test runs of test.sh.
#  1. Every libFuzzer target, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer
#     (build/fuzz), runs for QV_FUZZ_SECONDS seconds each (default 25).
#  2. A ThreadSanitizer build (build/tsan) runs the tests that use threads: every test whose
#     full name (Suite.Test) contains "Thread" (TEST(PrfThreads, ...), TEST_F(Queue,
#     PostsFromAnotherThread...)), and every CTest test labelled "threads".
# Both parts always run; the script fails when either found a fault.
set -uo pipefail
top=$(cd "${1:-$(dirname "$0")/..}" && pwd)
jobs=$(nproc)
seconds=${QV_FUZZ_SECONDS:-25}
failed=()

echo "== fuzz targets (${seconds}s each)"
fuzzbuild="$top/build/fuzz"
if cmake -S "$top" -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_SANITIZE=ON >/dev/null &&
   cmake --build "$fuzzbuild" --target qv_fuzzers --parallel "$jobs" >"$fuzzbuild/qv_fuzzers.build.log" 2>&1; then
  for program in "$fuzzbuild"/tests/fuzz/fuzz_*; do
    name=$(basename "$program")
    case "$name" in fuzz_replay_*|*.*) continue ;; esac
    [ -x "$program" ] || continue
    "$top/scripts/fuzz.sh" "${name#fuzz_}" "$seconds" "$fuzzbuild" || failed+=("$name")
  done
else
  tail -n 40 "$fuzzbuild/qv_fuzzers.build.log" 2>/dev/null
  failed+=("fuzz build")
fi

echo "== ThreadSanitizer build: tests that use threads"
tsanbuild="$top/build/tsan"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/scripts/tsan.supp"
if "$top/scripts/build.sh" "$tsanbuild" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON; then
  ctest --test-dir "$tsanbuild" --output-on-failure --parallel "$jobs" --no-tests=ignore \
    -R 'Thread' || failed+=("tsan: tests named Thread")
  ctest --test-dir "$tsanbuild" --output-on-failure --parallel "$jobs" --no-tests=ignore \
    -L threads || failed+=("tsan: threads label")
else
  failed+=("tsan build")
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "extra tests FAILED: ${failed[*]}"
  exit 1
fi
echo "extra tests passed"
