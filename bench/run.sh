#!/usr/bin/env bash
# Builds in Release and runs every benchmark: the redraws beside their floors,
# the start-up against a one-window Qt program, then the export beside gnuplot. Extra arguments go to
# morvelta-bench (e.g. --benchmark_filter=calibration).
set -euo pipefail
cd "$(dirname "$0")/.."
MORVELTA_DESKTOP_TESTS=0 scripts/setup.sh
build=${MORVELTA_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target morvelta morvelta-bench morvelta-baseline-window morvelta-firstframe \
    morvelta-default-lesson morvelta-export-points
# Repetitions in random order, so that a slow spell of the machine falls on
# the figures and their floors alike; the summary takes the medians.
"$build/bench/morvelta-bench" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true "$@"
bench/startup.sh "$build"
bench/export.sh "$build"
