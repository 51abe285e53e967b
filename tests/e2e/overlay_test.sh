#!/usr/bin/env bash
# Key 1 shows the debug overlay in the lower band of the window and hides it again.
set -u
source "$(dirname "$0")/lib.sh"

fresh_workdir
use_static_scene
start_ostrel
wait_for_still_image "$WORK_DIR/plain.png"
press 1
sleep 1.5
screenshot "$WORK_DIR/overlay.png"
press 1
# The overlay's values change every frame, so a still image means it is gone.
wait_for_still_image "$WORK_DIR/hidden.png"
quit_with_escape

for name in plain overlay hidden; do
    lower_band "$WORK_DIR/$name.png" "$WORK_DIR/$name-band.png"
done
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "key 1 shows the overlay" images_differ "$WORK_DIR/plain-band.png" "$WORK_DIR/overlay-band.png" 2000
check "key 1 again hides it" images_match "$WORK_DIR/plain-band.png" "$WORK_DIR/hidden-band.png"
finish
