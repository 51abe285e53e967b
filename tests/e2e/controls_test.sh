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
sleep 1.5
shot start

echo "== opposite keys held together cancel, Space alone does nothing"
for keys in w+s a+d q+e Up+Down Left+Right space; do
    hold_key "$keys" 0.4
    shot "held-$keys"
    check "$keys leaves the image unchanged" images_match "$WORK_DIR/start.png" "$WORK_DIR/held-$keys.png" 200
done

echo "== every movement and turning key changes the image"
previous=start
for key in w s a d q e Up Down Left Right; do
    hold_key "$key" 0.3
    shot "key-$key"
    check "$key changes the image" images_differ "$WORK_DIR/$previous.png" "$WORK_DIR/key-$key.png" 5000
    previous="key-$key"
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
