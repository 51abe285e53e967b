#!/usr/bin/env bash
# Manual flight from the outside, in the forward renderer: every movement and turning key, the Space boost,
# opposite keys cancelling, mouse look, F1's cursor capture and a window resize.
set -u
source "$(dirname "$0")/lib.sh"

image() {
    echo "$WORK_DIR/$1.png"
}

# Two F12 images, NAME-a and NAME-b, at least the F12 cooldown apart: the frames between them all saw the keys
# pressed before.
two_shots() {
    f12_shot "$(image "$1-a")" && f12_shot "$(image "$1-b")"
}

# Puts the camera back at the start view through a camera sequence that stands still there. A check holds its keys
# until the image changes, so the camera turns and moves the further the slower the frames and the busier the
# machine; from a view of the empty sky the next key would change nothing. Each group of keys starts from here; the
# image of each return is kept under its own name (back-at-start-NAME), for a look after a failed run.
back_to_start() {
    press_and_wait F5 "Debug: Playing camera sequence data/democam.json." &&
        press_and_wait c "Debug: Camera sequence stopped." && f12_shot "$(image "back-at-start-$1")" &&
        images_match "$(image start)" "$(image "back-at-start-$1")" 200
}

fresh_workdir
use_static_scene 640 480
set_sequence '{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5]},
    {"timestamp": 3600, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5]}]}'
start_ostrel

echo "== a resized window is filled by the image"
mark_console
xdotool windowsize "$OSTREL_WINDOW" 960 480
check "the program gets the new size" wait_for_new_line "Debug: Framebuffer resized to 960 x 480."
f12_shot "$(image resized)"
check "the image has the new size" test "$(identify -format %wx%h "$(image resized)")" = "960x480"
strip_of "$(image resized)" east 20%x100% "$(image resized-right)"
check "the added right part shows the scene" has_detail "$(image resized-right)"
mark_console
xdotool windowsize "$OSTREL_WINDOW" 640 480
check "and back to the start size" wait_for_new_line "Debug: Framebuffer resized to 640 x 480."

f12_shot "$(image start)"

echo "== Space alone does nothing"
hold_while space two_shots space
check "Space leaves the image unchanged" images_match "$(image start)" "$(image space-b)" 200

echo "== every movement and turning key changes the image; opposite keys held together cancel"
for pair in w+s a+d q+e Up+Down Left+Right; do
    first="${pair%%+*}"
    second="${pair##*+}"
    check "back at the start view before $pair" back_to_start "$pair"
    check "$first changes the image" changes_while_held "$first" "$(image moving)" 5000
    f12_shot "$(image "first-$pair")"
    check "$second changes the image" \
        changes_while_held "$second" "$(image moving)" 5000
    f12_shot "$(image "second-$pair")"
    hold_while "$pair" two_shots "pair-$pair"
    together=$(pixel_difference "$(image "pair-$pair-a")" "$(image "pair-$pair-b")")
    check "$pair held together cancel ($together pixels differ)" test "$together" -le 50
done

echo "== Space with a movement key"
check "back at the start view before Space" back_to_start space
# How much faster Space makes the camera is checked by the camera controller's unit test: a speed read from
# screenshots depends on how long X and the program took to deliver the keys.
check "S with Space held flies the camera" \
    changes_while_held space+s "$(image boosting)" 5000
check "W with Space held flies it back" changes_while_held space+w "$(image back)" 5000
check "back at the start view after Space" back_to_start after-space
f12_shot "$(image start)"

echo "== a movement key released as playback starts does not move the camera once it stops"
# The release and F5 go in one command, so that they reach the program in one frame: the release leaves a press for
# the movement keys, which are not polled during playback.
for round in 1 2 3 4 5; do
    screenshot "$(image hold-reference)"
    focus_window
    xdotool keydown w
    differs_within "$(image hold-reference)" "$(image moving)" 500 60 > /dev/null
    wait_out_cooldown F5
    mark_console
    xdotool keyup w key F5
    wait_for_new_line "Debug: Playing camera sequence data/democam.json." && HOT_KEY_TAKEN[F5]=$(now_ms)
    press_and_wait c "Debug: Camera sequence stopped."
    f12_shot "$(image "released-into-playback-$round")"
    check "round $round: the camera stays at the start view" \
        images_match "$(image start)" "$(image "released-into-playback-$round")" 200
done
check "back at the start view before mouse look" back_to_start mouse

echo "== mouse look"
# Each check waits for its image rather than taking one: on a busy machine the motion may reach a later frame.
turned_from_start() { images_differ "$(image start)" "$1"; }
back_at_start() { images_match "$(image start)" "$1" 200; }
xdotool mousemove_relative -- 80 0
check "moving the mouse right turns the camera" f12_until "$(image mouse-right)" turned_from_start
xdotool mousemove_relative -- -80 0
check "moving it back turns it back" f12_until "$(image mouse-back)" back_at_start
xdotool mousemove_relative -- 0 60
check "moving the mouse down tilts the camera" f12_until "$(image mouse-down)" turned_from_start
xdotool mousemove_relative -- 0 -60
check "moving it up tilts it back" f12_until "$(image mouse-up)" back_at_start

echo "== F1 releases and captures the cursor"
# A captured pointer is grabbed by the window; mouse look reads raw motion, so the pointer is not warped back to the
# centre after each move, but it cannot leave the window.
xdotool mousemove 1000 900
check "a captured cursor stays in the window" pointer_rests_inside 640 480
check "F1 releases it" press_and_wait F1 "Debug: Cursor released."
xdotool mousemove 1000 900
# The program handles F12 after the pointer motion, so a pointer it held would be held by then.
f12_shot "$(image released)"
check "after F1 the cursor moves freely" test "$(pointer_location)" = "1000,900"
check "F1 again captures it" press_and_wait F1 "Debug: Cursor captured."
xdotool mousemove 1100 1000
check "after F1 again it stays in the window again" pointer_rests_inside 640 480

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no error logged" no_errors_logged
finish
