#!/usr/bin/env bash
# Key 1 shows the debug overlay in the lower band of the window and hides it again.
set -u
source "$(dirname "$0")/lib.sh"

fresh_workdir
use_static_scene 320 240
start_ostrel
f12_shot "$WORK_DIR/plain.png"
check "key 1 is taken" press_and_wait 1 "Debug: Overlay shown."
f12_shot "$WORK_DIR/overlay.png"
check "key 1 again is taken" press_and_wait 1 "Debug: Overlay hidden."
f12_shot "$WORK_DIR/hidden.png"
quit_with_escape

for name in plain overlay hidden; do
    lower_band "$WORK_DIR/$name.png" "$WORK_DIR/$name-band.png"
done
shown=$(pixel_difference "$WORK_DIR/plain-band.png" "$WORK_DIR/overlay-band.png")
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "key 1 shows the overlay ($shown pixels differ)" test "$shown" -gt 2000
check "key 1 again hides it" images_match "$WORK_DIR/plain-band.png" "$WORK_DIR/hidden-band.png" 0
finish
