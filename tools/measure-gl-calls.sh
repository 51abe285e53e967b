#!/usr/bin/env bash
# Counts the GL calls of steady deferred frames of the showcase with apitrace (installed here when missing):
# calls per draw, and the calls that a steady frame must not make (uniform location queries, object creation and
# deletion, texture storage) or should make rarely (glGetError). Run from the repository root with the demo
# binary, e.g. tools/measure-gl-calls.sh build/ostrel; it starts a virtual display when DISPLAY is not set.
# OSTREL_TRACE_FRAMES sets how many frames to record before quitting (default 6; the first frames are start-up).
set -euo pipefail

binary="$(realpath "${1:?usage: tools/measure-gl-calls.sh path/to/ostrel}")"
frames="${OSTREL_TRACE_FRAMES:-6}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

if ! dpkg-query -W -f='${Status}' apitrace 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing apitrace"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends apitrace
fi

work="$(mktemp -d /tmp/ostrel-trace-XXXXXX)"
pid=""
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cp -r data "$work/data"
mkdir -p "$work/log"
(cd "$work" && exec apitrace trace --api gl --output "$work/showcase.trace" "$binary" > "$work/console.txt" 2>&1) &
pid=$!

# Waits for the window, then for the number of frames (buffer swaps) in the trace, read as it grows.
window=""
for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name Ostrel 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "the demo did not open its window; its console output:"
    cat "$work/console.txt"
    exit 1
fi
swaps=0
for _ in $(seq 1 1200); do
    swaps=$(apitrace dump --color=never "$work/showcase.trace" 2>/dev/null | grep -c "SwapBuffers" || true)
    [ "$swaps" -ge "$frames" ] && break
    sleep 0.5
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --delay 80 Escape
for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
pid=""

# One line per call: "<number> <function>(...)"; frames end at glXSwapBuffers.
apitrace dump --color=never "$work/showcase.trace" | awk '
    /^[0-9]+ / {
        name = $2
        sub(/\(.*/, "", name)
        calls[frame]++
        if (name ~ /^glDraw(Elements|Arrays)/) draws[frame]++
        if (name == "glGetUniformLocation") locations[frame]++
        if (name ~ /^glGen|^glCreate/) creations[frame]++
        if (name ~ /^glDelete/) deletions[frame]++
        if (name ~ /^glTexImage|^glTexStorage/) storage[frame]++
        if (name == "glGetError") errors[frame]++
        if (name ~ /SwapBuffers/) frame++
    }
    END {
        if (frame < 3) {
            print "fewer than three frames were recorded"
            exit 1
        }
        # The last complete frame before the one that saw Escape.
        f = frame - 2
        printf "frames recorded: %d; measured frame: %d\n", frame, f + 1
        printf "GL calls: %d, draws: %d, calls per draw: %.2f\n", calls[f], draws[f], calls[f] / draws[f]
        printf "glGetUniformLocation: %d, glGen*/glCreate*: %d, glDelete*: %d, glTexImage*: %d, glGetError: %d\n",
            locations[f], creations[f], deletions[f], storage[f], errors[f]
    }'
