#!/usr/bin/env bash
# Takes the README's pictures of the four windows (docs/screenshots/*.png): the
# desktop road test runs the program in its own X server and keeps a picture of
# each window as it passes. Builds in build/ (or $MORVELTA_BUILD) in Release.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${MORVELTA_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target morvelta
# The pictures show Italian regional settings (0,51) even where the system
# lacks the Italian locale: Qt takes the number format from LANG itself.
python3 tests/desktop/road.py --program "$build/app/morvelta" --locale it_IT.UTF-8 \
    --screenshots docs/screenshots --artifacts "${TMPDIR:-/tmp}/morvelta-screenshots" </dev/null
ls -l docs/screenshots
