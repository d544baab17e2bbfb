#!/usr/bin/env bash
# A long random session of user actions on the offscreen platform, in the
# sanitizer build unless told otherwise.
#
#   scripts/soak.sh [ACTIONS] [SEED]
#
# ACTIONS defaults to 100000; SEED to one taken from the clock, printed first.
# MORVELTA_SOAK_BUILD=release uses the Release build instead. A failure prints
# the seed and the actions that lead to it; MORVELTA_SOAK_VERBOSE=1 prints
# every action as it is done.
set -euo pipefail
cd "$(dirname "$0")/.."
actions=${1:-100000}
seed=${2:-$(date +%s)}
scripts/setup.sh
if [ "${MORVELTA_SOAK_BUILD:-sanitize}" = release ]; then
    dir=build
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMORVELTA_TESTS=ON >/dev/null
else
    dir=build-sanitize
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELTA_SANITIZE=ON -DMORVELTA_TESTS=ON >/dev/null
    export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
fi
cmake --build "$dir" -j"$(nproc)" --target soak_tests
MORVELTA_SOAK_SEED=$seed MORVELTA_SOAK_ACTIONS=$actions exec "$dir/tests/soak_tests"
