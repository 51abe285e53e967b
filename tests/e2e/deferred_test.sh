#!/usr/bin/env bash
# The deferred renderer from the outside. What each render setting draws is recorded frame-exactly with --record:
# display modes 0 to 4, the many-lights scene and its light counts (mode 6), the fog kinds, FXAA, depth of field,
# the forward renderer and a camera sequence's fog flag.
# A normal run then checks that the keys arrive and act: R steps through the display modes, F through the fog kinds,
# T and G toggle FXAA and depth of field, F2/F3 switch renderers, F5 plays a sequence that switches fog on, and a
# resized window stays filled.
set -u
source "$(dirname "$0")/lib.sh"

image() {
    echo "$WORK_DIR/$1.png"
}

frame() {
    echo "$WORK_DIR/$1/frame-000000.png"
}

fresh_workdir
OSTREL_RENDERER=deferred use_static_scene 320 240
without_shadows
# One pose, the start camera's, held with fog on (and FXAA, as at start).
set_sequence '{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5], "fog": true, "fxaa": true},
    {"timestamp": 600, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5], "fog": true, "fxaa": true}]}'
deferred=(--scene data/scene/static.json --renderer deferred --size 320x240)

# Records one frame of the start view with the options given into the directory named first.
record() {
    local name="$1"
    shift
    run_to_exit "${deferred[@]}" "$@" --record "$name" --frames 1
    [ "$OSTREL_STATUS" -eq 0 ] || echo "recording $name ended with exit code $OSTREL_STATUS"
}

echo "== recorded: display modes final, diffuse/glow, depth, normal/specular, light"
for mode in 0 1 2 3 4; do
    record "mode-$mode" --display-mode "$mode"
done
check "the final image is not a flat colour" has_detail "$(frame mode-0)"
check "five distinct images" all_distinct "$(frame mode-0)" "$(frame mode-1)" "$(frame mode-2)" "$(frame mode-3)" \
    "$(frame mode-4)"

echo "== recorded: the many-lights scene, lit and as light counts per pixel (display mode 6)"
for mode in 0 6; do
    run_to_exit --scene data/scene/many_lights.json --renderer deferred --size 320x240 --display-mode "$mode" \
        --record "many-$mode" --frames 1
    check "the many-lights scene records in display mode $mode" test "$OSTREL_STATUS" -eq 0
done
check "the many-lights scene is not a flat colour" has_detail "$(frame many-0)"
check "its light counts are not its image" all_distinct "$(frame many-0)" "$(frame many-6)"

echo "== recorded: fog kinds, FXAA, depth of field, the forward renderer, a sequence with fog"
for fog in 1 2 3; do
    record "fog-$fog" --fog "$fog"
done
check "fog 1 changes the image" images_differ "$(frame mode-0)" "$(frame fog-1)"
check "fog 2 differs from fog 1" images_differ "$(frame fog-1)" "$(frame fog-2)"
check "fog 3 differs from fog 2" images_differ "$(frame fog-2)" "$(frame fog-3)"
record fxaa-off --fxaa off
check "FXAA changes the image" images_differ "$(frame mode-0)" "$(frame fxaa-off)"
record sharp --dof off
check "switching depth of field off changes the image" images_differ "$(frame mode-0)" "$(frame sharp)"
strip_of "$(frame mode-0)" north 100%x25% "$(image final-top)"
strip_of "$(frame sharp)" north 100%x25% "$(image sharp-top)"
check "the image stays upright (the sky remains at the top)" \
    similar_brightness "$(image final-top)" "$(image sharp-top)"
run_to_exit --scene data/scene/static.json --renderer forward --size 320x240 --record forward --frames 1
check "the forward renderer draws something else" images_differ "$(frame mode-0)" "$(frame forward)"
record sequence --sequence data/democam.json
check "the sequence's fog flag puts fog kind 3 on" images_match "$(frame sequence)" "$(frame fog-3)"

echo "== keys in a normal run"
start_ostrel
check "configured type announced" has_line "$WORK_DIR/console.txt" "Info: Initial renderer type set to deferred."
check "no fallback warning" bash -c "! grep -q '^Warning: Invalid renderer type' '$WORK_DIR/console.txt'"
f12_shot "$(image final)"
check "the program shows the recorded final image" images_match "$(image final)" "$(frame mode-0)"
for mode in 1 2 4 3 5 6 0; do
    check "R steps to display mode $mode" press_and_wait r "Debug: Display mode set to $mode."
done
for fog in 1 2 3 0; do
    check "F steps to fog kind $fog" press_and_wait f "Debug: Fog type set to $fog."
done
check "T switches FXAA off" press_and_wait t "Debug: FXAA switched off."
check "T again switches it on" press_and_wait t "Debug: FXAA switched on."
check "G switches depth of field off" press_and_wait g "Debug: Depth of field switched off."
check "G again switches it on" press_and_wait g "Debug: Depth of field switched on."
f12_shot "$(image settings-back)"
check "after full cycles the image is the final one again" images_match "$(image final)" "$(image settings-back)"

echo "== F2 and F3"
check "F2 is taken" press_and_wait F2 "Debug: Switched to the deferred renderer."
f12_shot "$(image f2-again)"
check "F3 is taken" press_and_wait F3 "Debug: Switched to the forward renderer."
f12_shot "$(image forward)"
check "F2 is taken again" press_and_wait F2 "Debug: Switched to the deferred renderer."
f12_shot "$(image deferred)"
check "F2 in the deferred renderer changes nothing" images_match "$(image final)" "$(image f2-again)" 0
# The background is left out: which colour the forward renderer clears to after the deferred one ran is the
# renderers' own business.
strip_of "$(frame forward)" south 100%x40% "$(image recorded-forward-floor)"
strip_of "$(image forward)" south 100%x40% "$(image forward-floor)"
check "F3 shows the forward renderer's image" images_match "$(image recorded-forward-floor)" "$(image forward-floor)"
check "F2 switches back" images_match "$(image final)" "$(image deferred)" 0

echo "== a camera sequence switches fog on"
check "F5 plays the sequence" press_and_wait F5 "Debug: Playing camera sequence data/democam.json."
f12_shot "$(image sequence)"
check "the sequence shows fog kind 3" images_match "$(frame fog-3)" "$(image sequence)"
check "C stops it" press_and_wait c "Debug: Camera sequence stopped."
check "F after it ends the fog: it was kind 3" press_and_wait f "Debug: Fog type set to 0."

echo "== a resized window is filled by the image"
f12_shot "$(image before-resize)"
strip_of "$(image before-resize)" north 100%x25% "$(image before-resize-top)"
mark_console
xdotool windowsize "$OSTREL_WINDOW" 480 240
check "the program gets the new size" wait_for_new_line "Debug: Framebuffer resized to 480 x 240."
f12_shot "$(image resized)"
check "the image has the new size" test "$(identify -format %wx%h "$(image resized)")" = "480x240"
strip_of "$(image resized)" east 20%x100% "$(image resized-right)"
check "the added right part shows the scene" has_detail "$(image resized-right)"
strip_of "$(image resized)" north 100%x25% "$(image resized-top)"
check "the image stays upright" similar_brightness "$(image before-resize-top)" "$(image resized-top)"

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no error logged" no_errors_logged
finish
