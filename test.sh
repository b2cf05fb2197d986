#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build, one with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets and the
# ThreadSanitizer run of the threaded tests (scripts/extra-tests.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
passed=0
failed=0

# run_suite BUILD_DIR: runs the build's tests and adds their counts to the totals.
run_suite() {
  local log rc=0
  log=$(mktemp)
  ctest --test-dir "$1" --output-on-failure --parallel "$jobs" 2>&1 | tee "$log" || rc=$?
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
  return "$rc"
}

status=0
echo "== normal build"
"$top/scripts/build.sh" "$top/build/main" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$top/build/main" || status=1

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
"$top/scripts/build.sh" "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$top/build/asan" || status=1

if [ -x "$top/scripts/extra-tests.sh" ]; then
  "$top/scripts/extra-tests.sh" "$top" || status=1
fi

echo "tests: $passed passed, $failed failed"
exit "$status"
