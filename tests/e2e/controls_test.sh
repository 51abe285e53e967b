#!/usr/bin/env bash
# Manual flight from the outside, in the forward renderer: every movement and turning key, the Space boost,
# opposite keys cancelling, mouse look, F1's cursor capture and a window resize.
set -u
source "$(dirname "$0")/lib.sh"

shot() {
    sleep 0.3
    screenshot "$WORK_DIR/$1.png"
}


fresh_workdir
use_static_scene 640 480
start_ostrel
wait_for_still_image "$WORK_DIR/start.png"

echo "== Space alone does nothing"
hold_key space 0.4
shot space
check "Space leaves the image unchanged" images_match "$WORK_DIR/start.png" "$WORK_DIR/space.png" 200

echo "== every movement and turning key changes the image; opposite keys held together cancel"
# X delivers the two key presses of a pair one after the other, and now and then a frame sees one key alone
# (for a whole frame time on a busy machine); so the pair is measured against one key held as long, and
# measured a second time when the first measurement shows movement.
previous=space
for pair in w+s a+d q+e Up+Down Left+Right; do
    hold_key "${pair%%+*}" 0.4
    shot "first-$pair"
    hold_key "${pair##*+}" 0.4
    shot "second-$pair"
    first=$(pixel_difference "$WORK_DIR/$previous.png" "$WORK_DIR/first-$pair.png")
    second=$(pixel_difference "$WORK_DIR/first-$pair.png" "$WORK_DIR/second-$pair.png")
    check "${pair%%+*} changes the image ($first pixels)" test "$first" -gt 5000
    check "${pair##*+} changes the image ($second pixels)" test "$second" -gt 5000
    before="second-$pair"
    for attempt in 1 2; do
        hold_key "$pair" 0.4
        shot "pair-$pair-$attempt"
        together=$(pixel_difference "$WORK_DIR/$before.png" "$WORK_DIR/pair-$pair-$attempt.png")
        [ $((together * 8)) -lt "$first" ] && break
        before="pair-$pair-$attempt"
    done
    check "$pair held together cancel ($together pixels)" test $((together * 8)) -lt "$first"
    previous="pair-$pair-$attempt"
done
cp "$WORK_DIR/$previous.png" "$WORK_DIR/start.png"

echo "== Space makes the camera six times as fast"
hold_key space+s 0.4
hold_key w 0.4
shot boosted
check "backwards with Space, then as long forwards without: the camera ends far behind" \
    images_differ "$WORK_DIR/start.png" "$WORK_DIR/boosted.png" 20000
hold_key space+w 0.4
hold_key s 0.4
shot start

echo "== mouse look"
xdotool mousemove_relative -- 80 0
shot mouse-right
xdotool mousemove_relative -- -80 0
shot mouse-back
xdotool mousemove_relative -- 0 60
shot mouse-down
xdotool mousemove_relative -- 0 -60
shot mouse-up
check "moving the mouse right turns the camera" images_differ "$WORK_DIR/start.png" "$WORK_DIR/mouse-right.png"
check "moving it back turns it back" images_match "$WORK_DIR/start.png" "$WORK_DIR/mouse-back.png" 200
check "moving the mouse down tilts the camera" images_differ "$WORK_DIR/start.png" "$WORK_DIR/mouse-down.png"
check "moving it up tilts it back" images_match "$WORK_DIR/start.png" "$WORK_DIR/mouse-up.png" 200

echo "== F1 releases and captures the cursor"
pointer() {
    sleep 0.4
    xdotool getmouselocation | sed -E 's/^x:([0-9]+) y:([0-9]+).*/\1,\2/'
}
xdotool mousemove 600 100
check "a captured cursor is held at the window centre" test "$(pointer)" = "320,240"
press F1
sleep 0.7
xdotool mousemove 600 100
check "after F1 the cursor moves freely" test "$(pointer)" = "600,100"
press F1
sleep 0.7
xdotool mousemove 500 400
check "after F1 again it is captured again" test "$(pointer)" = "320,240"

echo "== a resized window is filled by the image"
xdotool windowsize "$OSTREL_WINDOW" 960 480
sleep 1
shot resized
check "the screenshot has the new size" test "$(identify -format %wx%h "$WORK_DIR/resized.png")" = "960x480"
strip_of "$WORK_DIR/resized.png" east 20%x100% "$WORK_DIR/resized-right.png"
check "the added right part shows the scene" has_detail "$WORK_DIR/resized-right.png"

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no error logged" no_errors_logged
finish
