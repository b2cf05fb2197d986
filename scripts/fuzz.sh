#!/usr/bin/env bash
# fuzz.sh TARGET [SECONDS] [BUILD_DIR]: builds the libFuzzer program fuzz_TARGET with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into BUILD_DIR (default build/fuzz) and runs
# it for SECONDS (default 600). fuzz.sh --list names the targets.
#
# The seeds in tests/fuzz/corpus/TARGET are read, never written; new inputs the run finds are
# kept in BUILD_DIR/corpus/TARGET, so a later run goes on from them. A crash, leak or hang
# leaves its input in BUILD_DIR/artifacts/TARGET/ and makes this script fail. Fix the fault,
# then copy that input into tests/fuzz/corpus/TARGET/ (named regress-<what>): the replay test
# fuzz_replay_TARGET keeps it checked in every test run from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--list" ]; then
  for dir in "$top"/tests/fuzz/corpus/*/; do basename "$dir"; done
  exit 0
fi
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET [SECONDS] [BUILD_DIR] | --list" >&2
  exit 2
fi
target=$1
seconds=${2:-600}
build=${3:-$top/build/fuzz}

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_SANITIZE=ON >/dev/null
fi
if ! cmake --build "$build" --target "fuzz_$target" >"$build/fuzz_$target.build.log" 2>&1; then
  echo "fuzz.sh: fuzz_$target could not be built (see $build/fuzz_$target.build.log)" >&2
  exit 2
fi
program="$build/tests/fuzz/fuzz_$target"
corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
log="$build/fuzz_$target.log"
mkdir -p "$corpus" "$artifacts"
# tests/fuzz/TARGET.flags may hold extra libFuzzer flags for the target ('#' lines are notes).
flags=()
if [ -f "$top/tests/fuzz/$target.flags" ]; then
  read -r -a flags < <(grep -v '^#' "$top/tests/fuzz/$target.flags" | tr '\n' ' ') || true
fi

echo "== fuzz_$target for ${seconds}s"
set +e
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$top/scripts/lsan.supp" \
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    "${flags[@]}" -artifact_prefix="$artifacts/" "$corpus" "$top/tests/fuzz/corpus/$target" \
    >"$log" 2>&1
status=$?
set -e
if [ "$status" -ne 0 ]; then
  grep -v -E '^#[0-9]+' "$log" | tail -n 60 >&2
  echo "fuzz_$target FAILED (exit $status); its input is in $artifacts/, the log in $log" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
