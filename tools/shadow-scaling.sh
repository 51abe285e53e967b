#!/usr/bin/env bash
# Memory and frame time against the number of point lights that all ask for a shadow: for each count, a floor under
# a grid of small lights, all in view, runs a benchmark of a few seconds under tools/memory-ceiling.sh. Prints a
# Markdown table: lights, peak resident memory, memory per light above the scene without lights, median frame time
# and frame time per light. Needs a Release build in build/ and a display (tools/with-display.sh gives one).
# Usage: tools/shadow-scaling.sh [SECONDS [COUNTS...]]   (default: 5 seconds; 0 4 16 64 256 1024 lights)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$PWD/build/ostrel"
ceiling="$PWD/tools/memory-ceiling.sh"
seconds="${1:-5}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(0 4 16 64 256 1024)
source tools/scratch-data-tree.sh shadow-scaling

# Lights 1.6 units apart on a square grid around the origin, 1 unit above the floor.
write_scene() {
    local lights="$1" side
    side=$(awk -v n="$lights" 'BEGIN { s = int(sqrt(n)); if (s * s < n) s++; print (s < 1 ? 1 : s) }')
    {
        echo '{"scene_objects": [{"mesh": "data/mesh/floor.obj", "material": "data/material/floor_tiles.ini",'
        echo '  "position": [0, -1.5, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}],'
        echo ' "point_lights": ['
        for ((i = 0; i < lights; ++i)); do
            [ "$i" -gt 0 ] && echo ','
            awk -v i="$i" -v s="$side" 'BEGIN { printf "{\"position\": [%.2f, -0.5, %.2f], \"radius\": 1.5, \"color\": [1, 0.8, 0.6], \"intensity\": 1, \"casts_shadow\": true}", (i % s - s / 2) * 1.6, (int(i / s) - s / 2) * 1.6 }'
        done
        echo '],'
        echo ' "ambient_light": {"color": [1, 1, 1], "intensity": 0.2}}'
    } > "$scratch/data/scene/scaling.json"
}

# The camera looks down on the whole grid from high enough to see 1,024 lights.
printf '%s' '{"positions": [
    {"timestamp": 0, "position": [0, 45, -30], "orientation": [0, -0.8, 0.6]},
    {"timestamp": 100000, "position": [0, 45, -30], "orientation": [0, -0.8, 0.6]}]}' > "$scratch/data/scaling-camera.json"

echo "| point lights with a shadow | peak resident memory | per light | median frame | per light |"
echo "|---|---|---|---|---|"
base_mb=""
base_ms=""
for lights in "${counts[@]}"; do
    write_scene "$lights"
    (cd "$scratch" && "$ceiling" 20000 "$binary" --scene data/scene/scaling.json --renderer deferred --size 1024x768 \
        --vsync off --benchmark "$seconds" --sequence data/scaling-camera.json --benchmark-file scaling.csv \
        > console.txt 2> stderr.txt)
    peak_mb=$(sed -n -E 's/^memory-ceiling: peak ([0-9]+) MB.*/\1/p' "$scratch/stderr.txt")
    median_ms=$(awk -F, 'NR > 1 { print $2 }' "$scratch/scaling.csv" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
    [ -n "$base_mb" ] || { base_mb=$peak_mb; base_ms=$median_ms; }
    awk -v n="$lights" -v mb="$peak_mb" -v ms="$median_ms" -v bmb="$base_mb" -v bms="$base_ms" 'BEGIN {
        if (n == 0) printf "| %d | %d MB | - | %.1f ms | - |\n", n, mb, ms
        else printf "| %d | %d MB | %.2f MB | %.1f ms | %.2f ms |\n", n, mb, (mb - bmb) / n, ms, (ms - bms) / n }'
done
