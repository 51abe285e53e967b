#!/usr/bin/env bash
# Makes the README's gallery images in docs/ from the headless showcase's output in out/ (run ./run.sh without a
# display first): two frames of the flight, three 2x2 sheets and the two model stills, each 640x480, as JPEG.
set -euo pipefail
cd "$(dirname "$0")/.."
out="out"
flight_fps=3

flight_frame() {
    printf '%s/flight/frame-%06d.png' "$out" $(($1 * flight_fps))
}

convert "$(flight_frame 8)" -resize 640x480 -quality 85 docs/flight.jpg
convert "$(flight_frame 18)" -resize 640x480 -quality 85 docs/courtyard.jpg
montage "$out/mode-1-diffuse-glow.png" "$out/mode-2-depth.png" "$out/mode-3-normal-specular.png" \
    "$out/mode-4-light.png" -tile 2x2 -geometry 320x240+0+0 -quality 85 docs/display-modes.jpg
montage "$out/mode-0-final.png" "$out/fog-1-linear.png" "$out/fog-2-exponential.png" \
    "$out/fog-3-exponential-squared.png" -tile 2x2 -geometry 320x240+0+0 -quality 85 docs/fog-kinds.jpg
montage "$out/effects-no-occlusion.png" "$out/mode-0-final.png" "$out/mode-5-occlusion.png" \
    "$out/effects-bloom.png" -tile 2x2 -geometry 320x240+0+0 -quality 85 docs/effects.jpg
convert "$out/model-viewer.png" -resize 640x480 -quality 85 docs/model-viewer.jpg
convert "$out/model-scene.png" -resize 640x480 -quality 85 docs/model-scene.jpg
convert "$out/many-lights.png" -resize 640x480 -quality 85 docs/many-lights.jpg
convert "$out/many-lights-count.png" -resize 640x480 -quality 85 docs/light-count.jpg
identify docs/many-lights.jpg docs/light-count.jpg docs/model-viewer.jpg docs/model-scene.jpg docs/flight.jpg docs/courtyard.jpg docs/display-modes.jpg docs/fog-kinds.jpg docs/effects.jpg
