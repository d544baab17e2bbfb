#!/usr/bin/env bash
# Start-up of morvelta against the smallest Qt Widgets program that shows a
# window, built in the same tree: the time from starting the process to its
# first window painted on the screen, and the peak memory of a run that quits
# right then. Both programs run unchanged under the same preloaded hook
# (bench/firstframe.cpp), which notes the moment and quits; runs alternate
# between the two, and the medians are compared. Then the export of the
# default lesson to PNG from the command line, from the start of the process
# to its exit, beside the baseline's start-up on the same platform.
#
#   bench/startup.sh [BUILD_DIR]      (default build-bench; RUNS=15)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-bench}")
runs=${RUNS:-15}

program=$build/app/morvelta
baseline=$build/bench/morvelta-baseline-window
hook=$build/bench/libmorvelta-firstframe.so
lesson_writer=$build/bench/morvelta-default-lesson
for file in "$program" "$baseline" "$hook" "$lesson_writer"; do
    [ -e "$file" ] || { echo "missing $file: build the tree first (bench/run.sh)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time: run scripts/setup.sh" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
# The same screen as the tests and the redraw benchmarks.
printf '%s' '{"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}],"windowFrameMargins":false}' \
    >"$scratch/screen.json"
export QT_QPA_PLATFORM="offscreen:configfile=$scratch/screen.json"
export XDG_RUNTIME_DIR=$scratch/runtime

# Milliseconds from the start of the process to its first frame.
startup_ms() {
    local frame=$scratch/frame start end
    rm -f "$frame"
    start=${EPOCHREALTIME/./}
    MORVELTA_FIRST_FRAME_FILE=$frame LD_PRELOAD=$hook "$1" >/dev/null 2>&1
    [ -s "$frame" ] || { echo "$1 quit without showing a window" >&2; exit 1; }
    end=$(<"$frame")
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f\n", (e - s) / 1000 }'
}

# Peak resident memory, in kilobytes, of a run to the first frame.
peak_kb() {
    /usr/bin/time -v -o "$scratch/time" env MORVELTA_FIRST_FRAME_FILE=/dev/null LD_PRELOAD="$hook" "$1" \
        >/dev/null 2>&1
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$scratch/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Alternating runs of the baseline and the program on the platform in force,
# and their medians beside the goals: label, time goal, memory goal.
measure() {
    local label=$1 time_goal=$2 memory_goal=$3 which target
    # One of each first, so that both start from a warm file cache.
    startup_ms "$baseline" >/dev/null
    startup_ms "$program" >/dev/null
    : >"$scratch/base.ms"; : >"$scratch/prog.ms"; : >"$scratch/base.kb"; : >"$scratch/prog.kb"
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then order=(base prog); else order=(prog base); fi
        for which in "${order[@]}"; do
            if [ "$which" = base ]; then target=$baseline; else target=$program; fi
            startup_ms "$target" >>"$scratch/$which.ms"
            peak_kb "$target" >>"$scratch/$which.kb"
        done
    done
    awk -v runs="$runs" -v label="$label" -v tg="$time_goal" -v mg="$memory_goal" \
        -v bm="$(median <"$scratch/base.ms")" -v pm="$(median <"$scratch/prog.ms")" \
        -v bk="$(median <"$scratch/base.kb")" -v pk="$(median <"$scratch/prog.kb")" 'BEGIN {
        printf "\nstart-up to the first window, median of %d alternating runs (%s)\n", runs, label
        printf "%-28s %12s %12s %8s %8s\n", "", "morvelta", "baseline", "ratio", "goal"
        r = pm / bm; printf "%-28s %9.1f ms %9.1f ms %8.2f   <= %-4s %s\n", "time to first frame", pm, bm, r, tg, (r <= tg ? "met" : "MISSED")
        r = pk / bk; printf "%-28s %9.1f MB %9.1f MB %8.2f   <= %-4s %s\n", "peak resident memory", pk / 1024, bk / 1024, r, mg, (r <= mg ? "met" : "MISSED")
    }'
}

measure offscreen 1.2 1.2

# The default lesson, as the plot window saves it on the program's shortest
# road (bench/defaultlesson.cpp).
lesson=$scratch/predefinita.morvelta
"$lesson_writer" "$lesson" >/dev/null 2>&1 || { echo "could not write the default lesson" >&2; exit 1; }
printf '\211PNG\r\n\032\n' >"$scratch/png-signature"

# Milliseconds from the start of an export of the default lesson to PNG to
# its exit; the picture must be there, and be a PNG.
export_ms() {
    local picture=$scratch/curva.png start end
    rm -f "$picture"
    start=${EPOCHREALTIME/./}
    "$program" --export "$picture" "$lesson" >/dev/null 2>&1 || { echo "the export failed" >&2; exit 1; }
    end=${EPOCHREALTIME/./}
    cmp -s -n 8 "$picture" "$scratch/png-signature" || { echo "the export wrote no PNG" >&2; exit 1; }
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f\n", (e - s) / 1000 }'
}

# The export, alternating with the baseline's start-up to its first frame.
measure_export() {
    local label=$1 goal=$2
    startup_ms "$baseline" >/dev/null
    export_ms >/dev/null
    : >"$scratch/base.ms"; : >"$scratch/export.ms"
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then
            startup_ms "$baseline" >>"$scratch/base.ms"; export_ms >>"$scratch/export.ms"
        else
            export_ms >>"$scratch/export.ms"; startup_ms "$baseline" >>"$scratch/base.ms"
        fi
    done
    awk -v runs="$runs" -v label="$label" -v g="$goal" \
        -v bm="$(median <"$scratch/base.ms")" -v em="$(median <"$scratch/export.ms")" 'BEGIN {
        printf "\nexport of the default lesson to PNG, start to exit, median of %d alternating runs (%s)\n", runs, label
        printf "%-28s %12s %12s %8s %8s\n", "", "morvelta", "baseline", "ratio", "goal"
        r = em / bm; printf "%-28s %9.1f ms %9.1f ms %8.2f   <= %-4s %s\n", "export vs first frame", em, bm, r, g, (r <= g ? "met" : "MISSED")
    }'
}

measure_export offscreen 1.5

# The same on a real X server with no window manager, where Xvfb is installed.
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 1 -screen 0 1920x1080x24 -dpi 96 -nolisten tcp -noreset >"$scratch/display" 2>/dev/null &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
    for ((i = 0; i < 100; i++)); do
        [ -s "$scratch/display" ] && break
        sleep 0.05
    done
    [ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$scratch/display")"
    export QT_QPA_PLATFORM=xcb
    measure "Xvfb, no window manager" 1.1 1.15
fi
