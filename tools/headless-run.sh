#!/usr/bin/env bash
# The showcase for machines without a display, run on a (virtual) display from the repository root. Every image is
# rendered offline with --record (hidden window, fixed time step), so none depends on the machine's speed:
# - out/mode-*.png, one still per display mode, out/fog-*.png, one per fog kind, and out/effects-*.png, without
#   ambient occlusion and with bloom, from the start-up view;
# - out/model-viewer.png (--model on the spider) and out/model-scene.png (the scene with a models entry);
# - out/many-lights.png and out/many-lights-count.png: data/scene/many_lights.json, lit and in display mode 6;
# - out/flight/frame-*.png, the camera flight of data/democam.json at 3 frames per second (every tenth frame of
#   a 30 fps video, which keeps the run under a minute under Mesa's software rasteriser);
# - out/flight.mp4 from those frames when ffmpeg is installed.
set -uo pipefail
binary="$1"
out="out"
flight_fps=3
renderer=(--renderer deferred)

# Runs one recording; output goes to out/console.txt.
record() {
    local status=0
    "$binary" "${renderer[@]}" "$@" > "$out/console.txt" 2>&1 || status=$?
    [ "$status" -eq 0 ] && return 0
    echo "ostrel $* failed (exit code $status); its console output:"
    cat "$out/console.txt"
    return 1
}

# One frame from the start-up view with the given settings, saved as out/<name>.png.
still() {
    local name="$1"
    shift
    record --record "$out/still" --frames 1 "$@" || return 1
    mv "$out/still/frame-000000.png" "$out/$name.png"
    echo "  $out/$name.png"
}

mkdir -p "$out"
rm -rf "$out"/*.png "$out/flight" "$out/still" "$out/flight.mp4"

echo "Stills:"
still mode-0-final --display-mode 0 &&
    still mode-1-diffuse-glow --display-mode 1 &&
    still mode-2-depth --display-mode 2 &&
    still mode-3-normal-specular --display-mode 3 &&
    still mode-4-light --display-mode 4 &&
    still mode-5-occlusion --display-mode 5 &&
    still effects-no-occlusion --ssao off &&
    still effects-bloom --bloom on &&
    still fog-1-linear --fog 1 &&
    still fog-2-exponential --fog 2 &&
    still fog-3-exponential-squared --fog 3 &&
    still model-viewer --model data/model/spider/spider.obj &&
    still model-scene --scene data/scene/models.json &&
    still many-lights --scene data/scene/many_lights.json &&
    still many-lights-count --scene data/scene/many_lights.json --display-mode 6 || exit 1
rmdir "$out/still"

echo "Camera flight at $flight_fps frames per second:"
record --record "$out/flight" --sequence data/democam.json --fps "$flight_fps" || exit 1
tail -n 1 "$out/console.txt"

if command -v ffmpeg > /dev/null; then
    if ! ffmpeg -y -loglevel error -framerate "$flight_fps" -i "$out/flight/frame-%06d.png" -c:v libx264 \
        -pix_fmt yuv420p "$out/flight.mp4"; then
        echo "ffmpeg could not make $out/flight.mp4"
        exit 1
    fi
    echo "  $out/flight.mp4"
else
    echo "  (ffmpeg is not installed: no $out/flight.mp4)"
fi
echo "Showcase images are in $(pwd)/$out; the console output of the last run is in $out/console.txt"
