#!/usr/bin/env bash
# Fuzzes the regional number conversions, or the lesson reader, for a while
# with clang's libFuzzer, starting from the seed corpus in tests/fuzz.
#
#   scripts/fuzz.sh [SECONDS] [more libFuzzer options...]
#   MORVELTA_FUZZ_TARGET=lesson scripts/fuzz.sh [SECONDS] [...]
#
# SECONDS defaults to 300; the target to numbers (seeds in tests/fuzz/corpus),
# lesson takes its seeds from tests/fuzz/lessons. New interesting inputs go to
# build-fuzz/corpus-TARGET, not to the repository; a fault leaves its input
# as build-fuzz/crash-*, which `build-fuzz/TARGET_fuzz FILE` replays. Worth
# keeping inputs are copied into the seed folder by hand, with a name that
# says what they are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
target=${MORVELTA_FUZZ_TARGET:-numbers}
case $target in
numbers) seeds=corpus ;;
lesson) seeds=lessons ;;
*) echo "fuzz.sh: MORVELTA_FUZZ_TARGET is numbers or lesson, not $target" >&2; exit 2 ;;
esac
scripts/setup.sh
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${target}_fuzz"
mkdir -p "build-fuzz/corpus-$target"
cd build-fuzz
exec "./${target}_fuzz" -max_total_time="$seconds" -dict="../tests/fuzz/$target.dict" -print_final_stats=1 \
    "$@" "corpus-$target" "../tests/fuzz/$seeds"
