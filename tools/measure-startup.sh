#!/usr/bin/env bash
# Start-up time: from process start to the first frame shown, for the demo (showcase, deferred, 1024x768) and for
# a bare window that only makes its context and swaps once (ostrel-bench --bare-window). Both read their own age
# from the process table when their first swap returns, so neither includes this script's polling. Prints the
# medians of a few runs and their ratio. Run from the repository root after a build:
#   tools/measure-startup.sh build/ostrel build/bench/ostrel-bench [runs]
# It starts a virtual display when DISPLAY is not set.
set -euo pipefail

demo="$(realpath "${1:?usage: tools/measure-startup.sh path/to/ostrel path/to/ostrel-bench [runs]}")"
bench="$(realpath "${2:?usage: tools/measure-startup.sh path/to/ostrel path/to/ostrel-bench [runs]}")"
runs="${3:-5}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

source "$(dirname "$0")/scratch-data-tree.sh" startup

median() {
    sort -g | awk '{ values[NR] = $1 } END { print values[int((NR + 1) / 2)] }'
}

# Seconds from process start to the first frame of one demo run; the demo is stopped once it has said so.
demo_start_up() {
    local console="$scratch/console.txt"
    : > "$console"
    (cd "$scratch" && exec "$demo" --size 1024x768 --no-watch > "$console" 2>&1) &
    pid=$!
    # tail wakes on each new line and ends with the demo.
    if ! grep -q -m 1 "First frame shown" < <(timeout 120 tail -n +1 --pid="$pid" -F "$console" 2>/dev/null); then
        echo "the demo showed no first frame; its console:" >&2
        cat "$console" >&2
        return 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    sed -n 's/^Info: First frame shown \([0-9.]*\) s after the process started\.$/\1/p' "$console"
}

bare_start_up() {
    (cd "$scratch" && "$bench" --bare-window) | sed -n 's/^Bare window: first frame shown \([0-9.]*\) s.*$/\1/p'
}

demo_times=()
bare_times=()
for _ in $(seq "$runs"); do
    bare_times+=("$(bare_start_up)")
    demo_times+=("$(demo_start_up)")
done
demo_median="$(printf '%s\n' "${demo_times[@]}" | median)"
bare_median="$(printf '%s\n' "${bare_times[@]}" | median)"
echo "bare window: ${bare_times[*]} s (median $bare_median s)"
echo "demo:        ${demo_times[*]} s (median $demo_median s)"
awk -v demo="$demo_median" -v bare="$bare_median" 'BEGIN { printf "ratio: %.2f\n", demo / bare }'
