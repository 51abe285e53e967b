#!/usr/bin/env bash
# The deferred renderer from the outside: R steps through the five display modes, F through the fog kinds,
# T and G toggle FXAA and depth of field, F2/F3 switch renderers, a camera sequence switches fog, and a
# resized window stays filled.
set -u
source "$(dirname "$0")/lib.sh"

# The deferred renderer draws a few frames per second under llvmpipe, fewer on a busy machine: after about two
# frames' time, this waits until the image holds still, so that it shows the frame after the key.
shot() {
    sleep 0.8
    wait_for_still_image "$WORK_DIR/$1.png"
}

image() {
    echo "$WORK_DIR/$1.png"
}

fresh_workdir
OSTREL_RENDERER=deferred use_static_scene 640 480
# One pose, held with fog on.
set_sequence '{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5], "fog": true},
    {"timestamp": 600, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5], "fog": true}]}'
start_ostrel
wait_for_still_image "$(image final)"
check "configured type announced" has_line "$WORK_DIR/console.txt" "Info: Initial renderer type set to deferred."
check "no fallback warning" bash -c "! grep -q '^Warning: Invalid renderer type' '$WORK_DIR/console.txt'"
check "the final image is not a flat colour" has_detail "$(image final)"

echo "== R: final image, diffuse/glow, depth, light, normal/specular, final again"
for step in 1 2 3 4 5; do
    press r
    shot "mode-$step"
done
check "five distinct images" all_distinct "$(image final)" "$(image mode-1)" "$(image mode-2)" "$(image mode-3)" \
    "$(image mode-4)"
check "the fifth press shows the final image again" images_match "$(image final)" "$(image mode-5)"

echo "== F: fog kinds 1, 2, 3, then none"
for step in 1 2 3 4; do
    press f
    shot "fog-$step"
done
previous=final
for step in 1 2 3; do
    check "press $step changes the image" images_differ "$(image $previous)" "$(image fog-$step)"
    previous="fog-$step"
done
check "the fourth press removes the fog" images_match "$(image final)" "$(image fog-4)"

echo "== T: FXAA"
press t
shot fxaa-on
press t
shot fxaa-off
check "FXAA changes the image" images_differ "$(image final)" "$(image fxaa-on)"
check "T again restores it" images_match "$(image final)" "$(image fxaa-off)"

echo "== G: depth of field"
press g
shot sharp
press g
shot blurred
check "switching depth of field off changes the image" images_differ "$(image final)" "$(image sharp)"
for name in final sharp; do
    strip_of "$(image $name)" north 100%x25% "$(image $name-top)"
done
check "the image stays upright (the sky remains at the top)" similar_brightness "$(image final-top)" "$(image sharp-top)"
check "G again restores it" images_match "$(image final)" "$(image blurred)"

echo "== F2 and F3"
press F2
shot f2-again
press F3
shot forward
press F2
shot deferred
check "F2 in the deferred renderer changes nothing" images_match "$(image final)" "$(image f2-again)"
check "F3 switches to the forward renderer" images_differ "$(image final)" "$(image forward)"
check "F2 switches back" images_match "$(image final)" "$(image deferred)"

echo "== a camera sequence switches fog on"
press F5
shot sequence
press c
press f
shot sequence-no-fog
check "the sequence's fog flag had put fog on" images_differ "$(image sequence)" "$(image sequence-no-fog)"
press f f f
shot sequence-fog-3
check "it was fog kind 3" images_match "$(image sequence)" "$(image sequence-fog-3)"

echo "== a resized window is filled by the image"
strip_of "$(image sequence-fog-3)" north 100%x25% "$(image before-resize-top)"
xdotool windowsize "$OSTREL_WINDOW" 960 480
shot resized
check "the screenshot has the new size" test "$(identify -format %wx%h "$(image resized)")" = "960x480"
strip_of "$(image resized)" east 20%x100% "$(image resized-right)"
check "the added right part shows the scene" has_detail "$(image resized-right)"
strip_of "$(image resized)" north 100%x25% "$(image resized-top)"
check "the image stays upright" similar_brightness "$(image before-resize-top)" "$(image resized-top)"

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no error logged" no_errors_logged
finish
