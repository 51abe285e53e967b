#!/usr/bin/env bash
# The first view: started with the pointer resting in the window, the demo shows what its start camera sees,
# in both renderers and at more than one window size; releasing and capturing the cursor again with F1 does
# not turn the view either. A camera sequence that holds the start pose shows the reference image.
set -u
source "$(dirname "$0")/lib.sh"

# The start pose of the program's camera, held for ten minutes.
HELD_START_POSE='{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5], "fxaa": true},
    {"timestamp": 600, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5], "fxaa": true}]}'

# The X server puts the pointer back at the screen centre whenever its last client leaves; this idle client
# keeps the pointer where the script puts it between two runs of the program.
xdotool sleep 900 &
idle_client=$!
trap 'kill "$idle_client" 2>/dev/null; cleanup' EXIT

for setup in "forward 640 480" "deferred 960 540"; do
    read -r renderer width height <<< "$setup"
    echo "== $renderer renderer, ${width}x$height"
    fresh_workdir
    OSTREL_RENDERER="$renderer" use_static_scene "$width" "$height"
    without_shadows
    set_sequence "$HELD_START_POSE"
    # The window opens at the screen's corner; the pointer rests inside it, away from its centre.
    xdotool mousemove 20 20
    check "the pointer rests inside the window" pointer_stands_at "20,20"
    start_ostrel
    centre="$((width / 2)),$((height / 2))"
    check "the captured cursor is held at the window centre" pointer_rests_at "$centre"
    f12_shot "$WORK_DIR/start.png"

    check "F1 is taken" press_and_wait F1 "Debug: Cursor released."
    check "F1 releases the cursor where it was" pointer_rests_at "20,20"
    check "F1 again is taken" press_and_wait F1 "Debug: Cursor captured."
    check "F1 captures it again" pointer_rests_at "$centre"
    xdotool mousemove_relative -- 1 0
    f12_shot "$WORK_DIR/after-f1.png"
    xdotool mousemove_relative -- 1 0
    f12_shot "$WORK_DIR/one-pixel-more.png"
    moved=$(pixel_difference "$WORK_DIR/start.png" "$WORK_DIR/after-f1.png")
    one_pixel=$(pixel_difference "$WORK_DIR/after-f1.png" "$WORK_DIR/one-pixel-more.png")
    check "F1, F1 and a 1-pixel mouse move turn the view at most as far as one more pixel does ($moved and \
$one_pixel pixels differ)" test "$moved" -le "$((one_pixel > 50 ? one_pixel : 50))"

    check "F5 is taken" press_and_wait F5 "Debug: Playing camera sequence data/democam.json."
    f12_shot "$WORK_DIR/held.png"
    differing=$(pixel_difference "$WORK_DIR/start.png" "$WORK_DIR/held.png")
    check "the first image is the start camera's view ($differing pixels differ)" test "$differing" -le 50

    quit_with_escape
    check "exit code 0" test "$OSTREL_STATUS" -eq 0
    check "no error logged" no_errors_logged
done
finish
