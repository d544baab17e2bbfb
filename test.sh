#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in Release, once
# more with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors
# in both. Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest --output-on-failure -j"$jobs" </dev/null)
}

echo "== Release build and tests"
run_suite build -DCMAKE_BUILD_TYPE=Release -DMORVELTA_WERROR=ON -DMORVELTA_TESTS=ON -DMORVELTA_BENCH=ON

echo "== Static checks of our code: clang-tidy and cppcheck"
scripts/static-checks.sh build

echo "== Sanitizer build and tests"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELTA_SANITIZE=ON -DMORVELTA_WERROR=ON \
    -DMORVELTA_TESTS=ON -DMORVELTA_BENCH=ON
