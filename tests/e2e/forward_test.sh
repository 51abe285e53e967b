#!/usr/bin/env bash
# The forward renderer from the outside: the showcase comes up, W flies, F5 plays the camera sequence, and the
# background stays the same after a switch to the deferred renderer and back.
set -u
source "$(dirname "$0")/lib.sh"

echo "== showcase scene in the forward renderer"
fresh_workdir
set_config '[window]\nwidth=320\nheight=240\n[renderer]\ntype=forward\n'
start_ostrel
f12_shot "$WORK_DIR/showcase.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "the image is not a flat colour" has_detail "$WORK_DIR/showcase.png"
check "no error logged" no_errors_logged

echo "== W moves the camera, F5 starts the sequence"
fresh_workdir
use_static_scene 320 240
start_ostrel
# A released cursor in the window's corner cannot turn the camera while W is held.
press_and_wait F1 "Debug: Cursor released."
xdotool mousemove --window "$OSTREL_WINDOW" 0 0
f12_shot "$WORK_DIR/still1.png"
f12_shot "$WORK_DIR/still2.png"
check "W changes the image" changes_while_held w "$WORK_DIR/walking.png"
f12_shot "$WORK_DIR/walked.png"
check "F5 is taken" press_and_wait F5 "Debug: Playing camera sequence data/democam.json."
f12_shot "$WORK_DIR/sequence.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "a static scene gives the same image twice" images_match "$WORK_DIR/still1.png" "$WORK_DIR/still2.png"
check "the sequence moves the camera" images_differ "$WORK_DIR/walked.png" "$WORK_DIR/sequence.png"
check "the sequence loaded without errors" no_errors_logged

echo "== F2 then F3: the forward background is the same as before the deferred frames"
fresh_workdir
use_static_scene 320 240
without_shadows
start_ostrel
f12_shot "$WORK_DIR/forward-before.png"
check "F2 is taken" press_and_wait F2 "Debug: Switched to the deferred renderer."
f12_shot "$WORK_DIR/deferred.png"
check "F3 is taken" press_and_wait F3 "Debug: Switched to the forward renderer."
f12_shot "$WORK_DIR/forward-after.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "F2 shows the deferred image" images_differ "$WORK_DIR/forward-before.png" "$WORK_DIR/deferred.png"
check "the forward image is the one from before F2" images_match "$WORK_DIR/forward-before.png" \
    "$WORK_DIR/forward-after.png"
# The top right corner shows the background in the start view.
check "the background is the forward grey" \
    test "$(convert "$WORK_DIR/forward-after.png" -format '%[pixel:p{317,2}]' info:)" = "srgb(153,153,153)"

finish
