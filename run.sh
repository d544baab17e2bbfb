#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds in
# Release and starts the program; arguments go to the program (a lesson to
# open, --export…). The tests and their tools are left to ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORVELTA_TESTS=OFF -DMORVELTA_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target morvelta
exec build/app/morvelta "$@"
