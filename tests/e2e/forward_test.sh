#!/usr/bin/env bash
# The forward renderer from the outside: the showcase comes up, W flies, F5 plays the camera sequence.
set -u
source "$(dirname "$0")/lib.sh"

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

finish
