#!/usr/bin/env bash
# clang-tidy (.clang-tidy) and cppcheck over our own code, app/, toolkit/, document/,
# windows/, lesson/ and plot/, with the compile commands of a build folder; any
# finding fails. ./test.sh runs it on its Release build.
#
#   scripts/static-checks.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "No $build/compile_commands.json: build first" >&2; exit 1; }

# Our sources only: not the tests, the benchmarks, nor what moc generates.
mkdir -p "$build/static-checks"
python3 - "$PWD" "$build/compile_commands.json" "$build/static-checks/compile_commands.json" <<'PY'
import json, os, sys
root, source, target = sys.argv[1:]
ours = tuple(os.path.join(root, folder) + os.sep for folder in ('app', 'toolkit', 'windows', 'document', 'lesson', 'plot'))
commands = [c for c in json.load(open(source))
            if os.path.normpath(os.path.join(c['directory'], c['file'])).startswith(ours)]
json.dump(commands, open(target, 'w'), indent=1)
PY
mapfile -t files < <(python3 -c 'import json,sys; print("\n".join(c["file"] for c in json.load(open(sys.argv[1]))))' \
    "$build/static-checks/compile_commands.json")
[ ${#files[@]} -gt 0 ] || { echo "No sources of ours in $build/compile_commands.json" >&2; exit 1; }

echo "clang-tidy: ${#files[@]} files"
# Its count of the warnings it generated and hid in other code is noise.
printf '%s\n' "${files[@]}" | xargs -P"$(nproc)" -n1 clang-tidy -p "$build/static-checks" --quiet 2>&1 \
    | { grep -v -E '^[0-9]+ warnings? generated\.$' || true; }
[ "${PIPESTATUS[1]}" -eq 0 ] || { echo "clang-tidy found something" >&2; exit 1; }

echo "cppcheck: ${#files[@]} files"
# Qt's headers are not read (missingIncludeSystem). unsafeClassCanLeak takes
# every control pointer of a window for a leak: Qt's parents own them.
cppcheck --project="$build/static-checks/compile_commands.json" -j"$(nproc)" -q --error-exitcode=1 \
    --enable=warning,style,performance,portability --library=qt --inline-suppr \
    --suppress=missingIncludeSystem --suppress=missingInclude --suppress=unsafeClassCanLeak \
    --template='{file}:{line}: {severity} [{id}] {message}' \
    --cppcheck-build-dir="$build/static-checks"
echo "static checks: no finding"
