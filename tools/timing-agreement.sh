#!/usr/bin/env bash
# Do the timing page's per-pass GPU times agree with ostrel-bench's? Runs one showcase row of ostrel-bench and
# `ostrel --benchmark` (which records the times the timing page shows) on the same still scene, from the same view,
# at the same size with the same settings, alternating the two programs ROUNDS times. Prints a Markdown table per
# pass: ostrel-bench's time (mean of its frames), the benchmark CSV's median, their ratio, and how far each program's
# rounds spread around their median (the noise of one run); its first line compares the frames' wall time
# (ostrel-bench waits for each frame to finish, the program does not). Needs a Release build in build/; runs on a virtual
# display of its own (tools/with-display.sh) when there is no display.
# Usage: tools/timing-agreement.sh [ROUNDS [FRAMES [SECONDS [ROW]]]]
#   (default: 3 rounds; 30 ostrel-bench frames; 10 benchmark seconds; the row "deferred, no post-processing")
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
    exec tools/with-display.sh "$0" "$@"
fi
rounds="${1:-3}"
frames="${2:-30}"
seconds="${3:-10}"
row="${4:-deferred, no post-processing}"

# The row's settings as the program's options and the camera sequence's switches (a sequence sets fog and FXAA at
# every step). ostrel-bench turns off what a row does not name.
case "$row" in
"deferred, no post-processing") effects=(--fog 0 --fxaa off --dof off --ssao off --bloom off) ;;
"deferred, FXAA") effects=(--fog 0 --fxaa on --dof off --ssao off --bloom off) ;;
"deferred, FXAA + fog") effects=(--fog 3 --fxaa on --dof off --ssao off --bloom off) ;;
"deferred, FXAA + fog + depth of field") effects=(--fog 3 --fxaa on --dof on --ssao off --bloom off) ;;
"deferred, FXAA + fog + ambient occlusion") effects=(--fog 3 --fxaa on --dof off --ssao on --bloom off) ;;
"deferred, FXAA + fog + bloom") effects=(--fog 3 --fxaa on --dof off --ssao off --bloom on) ;;
*)
    echo "timing-agreement: no still deferred showcase row is named '$row'" >&2
    exit 2
    ;;
esac
fog=$([ "${effects[1]}" = 3 ] && echo true || echo false)
fxaa=$([ "${effects[3]}" = on ] && echo true || echo false)

scratch="$(mktemp -d /tmp/ostrel-timing-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# ostrel-bench's view: from (-3, 1.5, -4) towards (-2, 0, 6), held for longer than any run. Its field of view is
# set to the program's camera's, 45.0 taken as radians.
printf '{"positions": [
    {"timestamp": 0, "position": [-3, 1.5, -4], "orientation": [1, -1.5, 10], "fxaa": %s, "fog": %s},
    {"timestamp": 100000, "position": [-3, 1.5, -4], "orientation": [1, -1.5, 10], "fxaa": %s, "fog": %s}]}\n' \
    "$fxaa" "$fog" "$fxaa" "$fog" > "$scratch/view.json"

load_at_start="$(cut -d' ' -f1-3 /proc/loadavg)"
# One line per measured pass and round: program, round, pass, milliseconds.
samples="$scratch/samples.txt"
: > "$samples"
for ((round = 1; round <= rounds; ++round)); do
    ./build/bench/ostrel-bench --row "$row" --field-of-view 45 "$frames" > "$scratch/bench.txt"
    # The row's cells "NAME MS" are its passes ("ratio" is the frame against its floor); "frame MS ms" its frame.
    tr '|' '\n' < "$scratch/bench.txt" |
        sed -n -E -e 's/^ frame ([0-9.]+) ms $/frame (CPU)|\1/p' -e 's/^ ([a-z -]+) ([0-9.]+) $/\1|\2/p' |
        grep -v '^ratio|' | awk -F'|' -v r="$round" '{ printf "bench|%d|%s|%s\n", r, $1, $2 }' >> "$samples"
    ./build/ostrel --scene data/scene/test_1.json --renderer deferred --size 1024x768 "${effects[@]}" \
        --display-mode 0 --animations off --vsync off --no-watch --benchmark "$seconds" \
        --sequence "$scratch/view.json" --benchmark-file "$scratch/page.csv" > "$scratch/console.txt"
    # The median of each pass column over the frames that have a time for it.
    awk -F, 'NR == 1 { name[2] = "frame (CPU)"; for (c = 3; c <= NF; ++c) name[c] = $c; columns = NF; next }
        { for (c = 2; c <= columns; ++c) if ($c != "") print name[c] "|" $c }' "$scratch/page.csv" |
        sort -t'|' -k1,1 -k2,2n |
        awk -F'|' -v r="$round" '{ v[$1, ++n[$1]] = $2 }
            END { for (p in n) { k = n[p]; m = (k % 2) ? v[p, (k + 1) / 2] : (v[p, k / 2] + v[p, k / 2 + 1]) / 2
                  printf "page|%d|%s|%s\n", r, p, m } }' >> "$samples"
done

echo "Row \"$row\", 1024×768, $rounds rounds of ostrel-bench ($frames frames) and ostrel --benchmark $seconds," \
    "alternating; load average (1, 5, 15 min) at the start $load_at_start, at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo
echo "| pass | ostrel-bench ms | timing page ms | page / bench | bench spread | page spread |"
echo "|---|---|---|---|---|---|"
# Per program and pass: the median of the rounds and the spread of the rounds, (max - min) / median. Passes in
# ostrel-bench's order.
awk -F'|' '
    function median(list, count,    i, j, t, a) {
        for (i = 1; i <= count; ++i) a[i] = list[i]
        for (i = 2; i <= count; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return (count % 2) ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
    }
    function stats(program, pass,    i, n, list, lo, hi) {
        n = count[program, pass]
        for (i = 1; i <= n; ++i) list[i] = value[program, pass, i]
        lo = hi = list[1]
        for (i = 2; i <= n; ++i) { if (list[i] < lo) lo = list[i]; if (list[i] > hi) hi = list[i] }
        middle[program] = median(list, n)
        spread[program] = middle[program] > 0 ? (hi - lo) / middle[program] * 100 : 0
    }
    { value[$1, $3, ++count[$1, $3]] = $4; if ($1 == "bench" && !seen[$3]++) order[++passes] = $3 }
    END {
        for (i = 1; i <= passes; ++i) {
            p = order[i]
            if (!count["page", p]) { printf "| %s | | (no column) | | | |\n", p; continue }
            stats("bench", p); stats("page", p)
            ratio = middle["bench"] > 0 ? sprintf("%.2f", middle["page"] / middle["bench"]) : "-"
            printf "| %s | %.2f | %.2f | %s | %.0f %% | %.0f %% |\n", p, middle["bench"], middle["page"], ratio,
                   spread["bench"], spread["page"]
        }
    }' "$samples"
