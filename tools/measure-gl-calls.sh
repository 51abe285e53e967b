#!/usr/bin/env bash
# Counts the GL calls of steady deferred frames of the showcase, recorded with --record (each frame read back for
# its image file) under apitrace (installed here when missing):
# calls per draw, and the calls that a steady frame must not make (uniform location queries, object creation and
# deletion, texture storage) or should make rarely (glGetError). Run from the repository root with the demo
# binary, e.g. tools/measure-gl-calls.sh build/ostrel; it starts a virtual display when DISPLAY is not set.
# OSTREL_TRACE_FRAMES sets how many frames to record (default 6; the first frames are start-up); the last is counted.
set -euo pipefail

binary="$(realpath "${1:?usage: tools/measure-gl-calls.sh path/to/ostrel}")"
frames="${OSTREL_TRACE_FRAMES:-6}"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

if ! dpkg-query -W -f='${Status}' apitrace 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing apitrace"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends apitrace
fi

source "$(dirname "$0")/scratch-data-tree.sh" trace

# A recording of the showcase ends by itself after the frames asked for, so nothing waits on the program.
(cd "$scratch" && apitrace trace --api gl --output "$scratch/showcase.trace" "$binary" --record "$scratch/frames" \
    --frames "$frames" > "$scratch/console.txt" 2>&1) || {
    echo "the recording failed; its console output:"
    cat "$scratch/console.txt"
    exit 1
}

# One line per call: "<number> <function>(...)"; frames end at glXSwapBuffers.
apitrace dump --color=never "$scratch/showcase.trace" | awk '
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
        # The last frame.
        f = frame - 1
        printf "frames recorded: %d; measured frame: %d\n", frame, f + 1
        printf "GL calls: %d, draws: %d, calls per draw: %.2f\n", calls[f], draws[f], calls[f] / draws[f]
        printf "glGetUniformLocation: %d, glGen*/glCreate*: %d, glDelete*: %d, glTexImage*: %d, glGetError: %d\n",
            locations[f], creations[f], deletions[f], storage[f], errors[f]
    }'
