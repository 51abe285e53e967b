#!/usr/bin/env bash
# Benchmark mode from the outside: a run of a few seconds writes one CSV row per frame with the CPU time and every
# pass's GPU time and prints a summary; a camera sequence ends it early; bad lengths and unwritable files are
# refused before anything runs.
set -u
source "$(dirname "$0")/lib.sh"

CSV="$WORK_DIR/benchmark.csv"

# Every row has the header's number of fields; its CPU time and its passes' GPU time together are positive, and no
# pass took less than nothing (a pass with nothing to do, such as reused shadows, may round to 0.000).
csv_times_positive() {
    awk -F, 'NR == 1 { fields = NF; next }
             NF != fields || !($2 > 0) { exit 1 }
             { gpu = 0; for (i = 3; i <= NF; ++i) { if ($i == "" || $i < 0) exit 1; gpu += $i } }
             gpu <= 0 { exit 1 }' "$CSV"
}

fresh_workdir
use_static_scene 320 240

echo "== a benchmark of two seconds"
run_to_exit --benchmark 2
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "the CSV names the CPU time and the passes" \
    grep -qx 'frame,cpu,forward' "$CSV"
rows=$(($(wc -l < "$CSV") - 1))
check "one row per frame ($rows rows)" grep -qxE "Info: Benchmark of $rows frames written to benchmark.csv\\." \
    "$WORK_DIR/console.txt"
check "at least two frames" test "$rows" -ge 2
check "every time is positive" csv_times_positive
check "the summary gives min, median and max per pass" grep -qE '^\| forward \| [0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \|$' \
    "$WORK_DIR/console.txt"

echo "== the deferred renderer's passes, along a camera sequence that ends the run"
set_sequence '{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5]},
    {"timestamp": 1, "position": [0.5, 1, 0.5], "orientation": [-0.5, 0, 0.5]}]}'
run_to_exit --renderer deferred --benchmark 600 --sequence data/democam.json --benchmark-file=deferred.csv
CSV="$WORK_DIR/deferred.csv"
check "exit code 0 once the sequence has ended" test "$OSTREL_STATUS" -eq 0
check "the CSV has the deferred passes" \
    grep -qx 'frame,cpu,geometry,shadows,ambient occlusion,point lights,tiled lights,directional lights,illumination,post-processing,display' "$CSV"
check "every time is positive" csv_times_positive

echo "== refusals"
run_to_exit --benchmark 0
check "a length of 0 is a bad command line" test "$OSTREL_STATUS" -eq 2
run_to_exit --benchmark 1 --benchmark-file missing/b.csv
check "an unwritable file ends the run with exit code 1" test "$OSTREL_STATUS" -eq 1
check "naming the file" grep -qF "Error: Cannot write the benchmark file missing/b.csv: No such file or directory." \
    "$WORK_DIR/console.txt"
check "before the first frame" bash -c "! grep -q 'First frame shown' '$WORK_DIR/console.txt'"
check "and leaves no file" test ! -e "$WORK_DIR/missing"
finish
