#!/usr/bin/env bash
# The command-line export beside the plotting tool a teacher who scripts would
# use instead: `morvelta --export` of a lesson of 1 and of 1000 tracings to
# PNG, SVG and PDF, against gnuplot drawing the same dots (3-pixel squares in
# the palette's colours) and the two axes, 1920 pixels wide in the proportions of the lesson's ratio, from a file of points,
# with its `png` (libgd), `svg` and `pdfcairo` terminals. Before anything is
# timed, the program's PNG is checked pixel for pixel against plain QPainter
# painting the same model (bench/exportpoints.cpp). Then rounds: in each, every
# case runs once for each program, the order alternating, and the ratio of
# the two is taken in the round; the summary gives the medians. Last, the peak
# memory of an export of one tracing beside gnuplot's.
#
#   bench/export.sh [BUILD_DIR]     (default build-bench; ROUNDS=11)
#   SMOKE=1 bench/export.sh BUILD   one round, the checks, no figures judged
#   MORVELTA=PROGRAM                another build of the program (an earlier one)
#
# Exits 77 when gnuplot is missing (scripts/setup.sh installs it).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build-bench}")
smoke=${SMOKE:-0}
rounds=${ROUNDS:-11}
((smoke)) && rounds=1

program=${MORVELTA:-$build/app/morvelta}
lesson_writer=$build/bench/morvelta-default-lesson
points_tool=$build/bench/morvelta-export-points
for file in "$program" "$lesson_writer" "$points_tool"; do
    [ -e "$file" ] || { echo "missing $file: build the tree first (bench/run.sh)" >&2; exit 1; }
done
command -v gnuplot >/dev/null || { echo "gnuplot is missing: run scripts/setup.sh" >&2; exit 77; }
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time: run scripts/setup.sh" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=offscreen

# The same dots for gnuplot: a square point (pt 5) whose size gives 3 pixels
# in each terminal (measured on one dot: libgd and cairo fill 3 × 3 at 0.3;
# the svg terminal's square is 2 units scaled by 4.5 a point size), the axes as
# arrows without heads, no margins, y down as on the screen.
cat >"$scratch/plot.gp" <<'EOF'
load lines
if (kind eq 'png') { set terminal png size @png_size background background; size = 0.3 }
if (kind eq 'svg') { set terminal svg size @png_size background background; size = 1.0 / 3 }
if (kind eq 'pdf') { set terminal pdfcairo size @pdf_size background background; size = 0.3 }
set output out
set lmargin at screen 0; set rmargin at screen 1; set tmargin at screen 1; set bmargin at screen 0
unset border; unset tics; unset key
set xrange [0:width]; set yrange [height:0]
plot points using 1:2:3 with points pt 5 ps size lc rgb variable
EOF

counts=(1 1000)
formats=(png svg pdf)
for n in "${counts[@]}"; do
    "$lesson_writer" "$scratch/n$n.morvelta" "$n" >/dev/null 2>&1 || { echo "could not write a lesson of $n" >&2; exit 1; }
    "$points_tool" "$scratch/n$n.morvelta" "$scratch/n$n.dat" "$scratch/n$n.gp" 2>/dev/null
done

run_morvelta() { "$program" --export "$scratch/m.$2" --frame field --background screen "$scratch/n$1.morvelta" >/dev/null 2>&1; }
run_gnuplot() {
    gnuplot -e "kind='$2'; out='$scratch/g.$2'; lines='$scratch/n$1.gp'; points='$scratch/n$1.dat'" \
        "$scratch/plot.gp" >/dev/null 2>&1
}

# Milliseconds of one run, start of the process to its exit; the file must be there.
time_ms() {
    local tool=$1 n=$2 format=$3 out start end
    if [ "$tool" = m ]; then out=$scratch/m.$format; else out=$scratch/g.$format; fi
    rm -f "$out"
    start=${EPOCHREALTIME/./}
    "run_$([ "$tool" = m ] && echo morvelta || echo gnuplot)" "$n" "$format" || { echo "$tool $n $format failed" >&2; exit 1; }
    end=${EPOCHREALTIME/./}
    [ -s "$out" ] || { echo "$tool $n $format wrote nothing" >&2; exit 1; }
    echo $((end - start))
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The program's PNG, checked against the model; gnuplot's is of its size too.
for n in "${counts[@]}"; do
    run_morvelta "$n" png || { echo "the export of $n tracings failed" >&2; exit 1; }
    report=$("$points_tool" "$scratch/n$n.morvelta" --check "$scratch/m.png" 2>/dev/null) ||
        { echo "the PNG of $n tracings is not the model's pixels: $report" >&2; exit 1; }
    echo "PNG of $n tracings: $report"
    run_gnuplot "$n" png
    # The PNG headers' width and height.
    [ "$(od -An -tx1 -j16 -N8 "$scratch/g.png")" = "$(od -An -tx1 -j16 -N8 "$scratch/m.png")" ] ||
        { echo "gnuplot's PNG is not of the program's size" >&2; exit 1; }
done

# Warm the file cache for both, then the rounds.
for n in "${counts[@]}"; do
    for format in "${formats[@]}"; do
        time_ms m "$n" "$format" >/dev/null
        time_ms g "$n" "$format" >/dev/null
    done
done
for ((round = 0; round < rounds; round++)); do
    for n in "${counts[@]}"; do
        for format in "${formats[@]}"; do
            if ((round % 2 == 0)); then
                m=$(time_ms m "$n" "$format"); g=$(time_ms g "$n" "$format")
            else
                g=$(time_ms g "$n" "$format"); m=$(time_ms m "$n" "$format")
            fi
            echo "$m" >>"$scratch/$n.$format.m"
            echo "$g" >>"$scratch/$n.$format.g"
            awk -v m="$m" -v g="$g" 'BEGIN { printf "%.4f\n", m / g }' >>"$scratch/$n.$format.ratio"
        done
    done
done

# Peak resident memory, in kilobytes, of one run.
peak_kb() {
    /usr/bin/time -v -o "$scratch/time" bash -c "$(declare -f run_morvelta run_gnuplot); scratch='$scratch'; \
        program='$program'; run_$1 $2 $3"
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$scratch/time"
}
memory_runs=5
((smoke)) && memory_runs=1
for format in "${formats[@]}"; do
    for ((i = 0; i < memory_runs; i++)); do
        peak_kb morvelta 1 "$format" >>"$scratch/mem.$format.m"
        peak_kb gnuplot 1 "$format" >>"$scratch/mem.$format.g"
    done
done

printf '\nexport beside gnuplot, medians of %d interleaved rounds (ratio taken in each round)\n' "$rounds"
printf '%-22s %12s %12s %8s %8s\n' "" morvelta gnuplot ratio goal
for n in "${counts[@]}"; do
    for format in "${formats[@]}"; do
        awk -v label="$format, $n tracing$([ "$n" = 1 ] || echo s)" -v smoke="$smoke" \
            -v m="$(median <"$scratch/$n.$format.m")" -v g="$(median <"$scratch/$n.$format.g")" \
            -v r="$(median <"$scratch/$n.$format.ratio")" 'BEGIN {
            printf "%-22s %9.1f ms %9.1f ms %8.2f   <= 1.0 %s\n", label, m / 1000, g / 1000, r,
                smoke ? "" : (r <= 1.0 ? "met" : "MISSED")
        }'
    done
done
printf '\npeak memory of an export of 1 tracing, median of %d runs\n' "$memory_runs"
for format in "${formats[@]}"; do
    awk -v label="$format" -v smoke="$smoke" -v m="$(median <"$scratch/mem.$format.m")" \
        -v g="$(median <"$scratch/mem.$format.g")" 'BEGIN {
        r = m / g
        printf "%-22s %9.1f MB %9.1f MB %8.2f   <= 1.1 %s\n", label, m / 1024, g / 1024, r,
            smoke ? "" : (r <= 1.1 ? "met" : "MISSED")
    }'
done
