#!/usr/bin/env bash
# Fuzzes the regional number conversions for a while with clang's libFuzzer,
# starting from the seed corpus in tests/fuzz/corpus.
#
#   scripts/fuzz.sh [SECONDS] [more libFuzzer options...]
#
# SECONDS defaults to 300. New interesting inputs go to build-fuzz/corpus, not
# to the repository; a fault leaves its input as build-fuzz/crash-*, which
# `build-fuzz/numbers_fuzz FILE` replays. Worth keeping inputs are copied into
# tests/fuzz/corpus by hand, with a name that says what they are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
scripts/setup.sh
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"
mkdir -p build-fuzz/corpus
cd build-fuzz
exec ./numbers_fuzz -max_total_time="$seconds" -dict=../tests/fuzz/numbers.dict -print_final_stats=1 \
    "$@" corpus ../tests/fuzz/corpus
