#!/usr/bin/env bash
# Draws the scaling CSV of ostrel-bench into a PNG: frame time against the number of point lights, for 1, 4 and
# 16 times the showcase's objects with its shadowed lights, and for 16 to 1024 small lights without shadows over the
# courtyard, with still and moving scenes, beside the floor of the same frame. Installs
# gnuplot when missing. Run from the repository root:
#   ./build/bench/ostrel-bench --scaling bench-scaling.csv && tools/plot-bench.sh bench-scaling.csv docs/bench-scaling.png
set -euo pipefail

csv="${1:?usage: tools/plot-bench.sh scaling.csv out.png}"
png="${2:?usage: tools/plot-bench.sh scaling.csv out.png}"

if ! command -v gnuplot > /dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing gnuplot"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends gnuplot-nox
fi

# Columns: point_lights, object_factor, moving, frame_ms, floor_ms, ratio, shadow_reuse, shadowed. One file per line
# of the plot, so that gnuplot joins the points of each series; the unshadowed lights are series of their own.
series="$(mktemp -d /tmp/ostrel-plot-XXXXXX)"
trap 'rm -rf "$series"' EXIT
awk -F, -v dir="$series" 'NR > 1 {
    name = ($8 == "0" ? "unshadowed" : $2)
    print $1, $4 > (dir "/" name "-" ($3 == 1 ? "moving" : "still"))
    if ($3 == 0) print $1, $5 > (dir "/" name "-floor")
}' "$csv"

gnuplot <<PLOT
set terminal pngcairo size 900,560 font "DejaVu Sans,11"
set output "$png"
set title "Deferred frame (FXAA + fog, 1024x768) against point lights and objects"
set xlabel "point lights"
set ylabel "ms per frame"
set logscale x 2
set xrange [0.9:1200]
set xtics (1, 2, 4, 8, 16, 64, 256, 1024)
set key outside right top
set grid
factors = "1 4 16"
plot for [i = 1:3] "$series/".word(factors, i)."-moving" with linespoints lw 2 dt 1 lc i \
         title word(factors, i)."x objects, moving", \
     for [i = 1:3] "$series/".word(factors, i)."-still" with linespoints lw 2 dt 2 lc i \
         title word(factors, i)."x objects, still", \
     for [i = 1:3] "$series/".word(factors, i)."-floor" with lines lw 1 dt 3 lc i \
         title word(factors, i)."x objects, floor", \
     "$series/unshadowed-moving" with linespoints lw 2 dt 1 lc 4 title "unshadowed lights, moving", \
     "$series/unshadowed-still" with linespoints lw 2 dt 2 lc 4 title "unshadowed lights, still", \
     "$series/unshadowed-floor" with lines lw 1 dt 3 lc 4 title "unshadowed lights, floor"
PLOT
echo "Wrote $png"
