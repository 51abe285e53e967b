#!/usr/bin/env bash
# The showcase for machines without a display, run on a (virtual) display from the repository root: starts the
# demo, switches to the deferred renderer (F2), saves screenshots to out/ of each display mode (R) and fog kind
# (F), plays data/democam.json (F5) with screenshots at several moments of the flight, and quits with Escape.
# OSTREL_SHOWCASE_WAIT sets the seconds allowed for a key press to reach the screen (default 2: the deferred
# renderer draws about two frames per second under Mesa's software rasteriser).
set -uo pipefail
binary="$1"
out="out"
wait_for_frames="${OSTREL_SHOWCASE_WAIT:-2}"
flight_moments=(3 8 13 18 23 28 33 38)
flight_length=42

pid=""
window=""

stop_demo() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
    fi
}
trap stop_demo EXIT

# Starts the demo and waits for its window. GLFW now and then fails to initialise right after a virtual display
# comes up; such a start is repeated.
start_demo() {
    for _ in 1 2 3; do
        "$binary" > "$out/console.txt" 2>&1 &
        pid=$!
        for _ in $(seq 1 300); do
            window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
            [ -n "$window" ] && return 0
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        wait "$pid"
        grep -qxF "Error: Failed to initialize GLFW." "$out/console.txt" || return 1
        sleep 1
    done
    return 1
}

press() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --delay 80 "$@"
}

shoot() {
    import -window "$window" "$out/$1.png"
    echo "  $out/$1.png"
}

# Presses a key, waits until the result is on screen, and saves it.
press_and_shoot() {
    press "$1"
    sleep "$wait_for_frames"
    shoot "$2"
}

now() {
    date +%s.%N
}

# Sleeps until the given time (seconds since the epoch, fractions allowed) has come.
sleep_until() {
    local remaining
    remaining=$(awk -v until="$1" -v now="$(now)" 'BEGIN { d = until - now; printf "%.2f", (d > 0 ? d : 0) }')
    sleep "$remaining"
}

# The time a number of seconds after a start time.
after() {
    awk -v start="$1" -v seconds="$2" 'BEGIN { printf "%.2f", start + seconds }'
}

mkdir -p "$out"
rm -f "$out"/*.png
if ! start_demo; then
    status=0
    wait "$pid" || status=$?
    echo "ostrel did not open its window (exit code $status); its console output:"
    cat "$out/console.txt"
    exit 1
fi

echo "Showcase images:"
press F2
# The mouse turns the camera by the cursor's distance from the window corner. With the cursor released (F1) and
# put in that corner, the camera looks where it looked at start-up and stays so.
press F1
sleep "$wait_for_frames"
xdotool mousemove --window "$window" 0 0
sleep "$wait_for_frames"

# The render settings start at their defaults (no fog, final image), which a camera sequence would change.
shoot mode-0-final
press_and_shoot r mode-1-diffuse-glow
press_and_shoot r mode-2-depth
press_and_shoot r mode-4-light
press_and_shoot r mode-3-normal-specular
press r
press_and_shoot f fog-1-linear
press_and_shoot f fog-2-exponential
press_and_shoot f fog-3-exponential-squared
press f

press F5
flight_start=$(now)
for moment in "${flight_moments[@]}"; do
    sleep_until "$(after "$flight_start" "$moment")"
    shoot "$(printf 'flight-%02ds' "$moment")"
done
sleep_until "$(after "$flight_start" "$flight_length")"

press Escape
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
pid=""
echo "ostrel exited with code $status"
echo "Showcase images are in $(pwd)/$out; the console output is in $out/console.txt"
log=$(ls -t log/*.log 2>/dev/null | head -n 1)
echo "log file: ${log:-none}"
exit "$status"
