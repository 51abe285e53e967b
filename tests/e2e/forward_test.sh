#!/usr/bin/env bash
# The forward renderer from the outside: the showcase comes up, W flies, F5 plays the camera sequence, and the
# background stays the same after a switch to the deferred renderer and back.
set -u
source "$(dirname "$0")/lib.sh"

# Waits (up to about 20 s) until the window shows an image other than the reference, and leaves it in the file.
wait_for_change() {
    for _ in $(seq 1 50); do
        screenshot "$2"
        images_differ "$1" "$2" && return 0
        sleep 0.4
    done
    return 1
}

echo "== showcase scene in the forward renderer"
fresh_workdir
set_config '[window]\nwidth=640\nheight=480\n[renderer]\ntype=forward\n'
start_ostrel
sleep 2
screenshot "$WORK_DIR/showcase.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "the image is not a flat colour" has_detail "$WORK_DIR/showcase.png"
check "no error logged" bash -c "! grep -q '^Error' '$WORK_DIR/console.txt'"

echo "== W moves the camera, F5 starts the sequence"
fresh_workdir
use_static_scene
start_ostrel
sleep 2
screenshot "$WORK_DIR/still1.png"
sleep 0.5
screenshot "$WORK_DIR/still2.png"
hold_key w 0.6
sleep 0.3
screenshot "$WORK_DIR/walked.png"
press F5
sleep 1.5
screenshot "$WORK_DIR/sequence.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "a static scene gives the same image twice" images_match "$WORK_DIR/still1.png" "$WORK_DIR/still2.png"
check "W changes the image" images_differ "$WORK_DIR/still2.png" "$WORK_DIR/walked.png"
check "the sequence moves the camera" images_differ "$WORK_DIR/walked.png" "$WORK_DIR/sequence.png"
check "the sequence loaded without errors" bash -c "! grep -q '^Error' '$WORK_DIR/console.txt'"

echo "== F2 then F3: the forward background is the same as before the deferred frames"
fresh_workdir
use_static_scene
start_ostrel
wait_for_still_image "$WORK_DIR/forward-before.png"
press F2
check "F2 shows the deferred image" wait_for_change "$WORK_DIR/forward-before.png" "$WORK_DIR/deferred.png"
press F3
check "F3 shows the forward image again" wait_for_change "$WORK_DIR/deferred.png" "$WORK_DIR/forward-switched.png"
wait_for_still_image "$WORK_DIR/forward-after.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "the forward image is the one from before F2" images_match "$WORK_DIR/forward-before.png" \
    "$WORK_DIR/forward-after.png"
check "the background is the forward grey" test "$(convert "$WORK_DIR/forward-after.png" -format '%[pixel:p{637,2}]' info:)" = "srgb(153,153,153)"

finish
