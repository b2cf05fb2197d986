#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== normal build"
"$top/scripts/build.sh" "$top/build/main" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$top/build/main" --output-on-failure --parallel "$jobs"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
"$top/scripts/build.sh" "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build/asan" --output-on-failure --parallel "$jobs"

if [ -x "$top/scripts/extra-tests.sh" ]; then
  "$top/scripts/extra-tests.sh" "$top"
fi
