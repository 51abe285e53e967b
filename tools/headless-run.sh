#!/usr/bin/env bash
# Runs the demo on the current (virtual) display, lets it render for a few seconds, then presses Escape.
set -uo pipefail
binary="$1"
seconds="${OSTREL_RUN_SECONDS:-5}"

"$binary" &
pid=$!

window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

sleep "$seconds"
if [ -n "$window" ]; then
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --window "$window" Escape 2>/dev/null || true
    xdotool key Escape 2>/dev/null || true
fi

# A demo that does not react to Escape is stopped, so that this script always ends.
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "ostrel did not quit on Escape; terminating it"
    kill "$pid"
fi

status=0
wait "$pid" || status=$?
echo "ostrel exited with code $status"
log=$(ls -t log/*.log 2>/dev/null | head -n 1)
echo "log file: ${log:-none}"
exit "$status"
