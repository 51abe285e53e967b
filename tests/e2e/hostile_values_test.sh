#!/usr/bin/env bash
# Values and files that used to make the frame wrong without a word: each is now refused or warned of with its entry
# named, and a model image broken while the program runs keeps the last good version on screen.
set -u
source "$(dirname "$0")/lib.sh"

small=(--size 320x240 --renderer deferred --record frames --frames 1)

# Runs the program to its end with no frames left from the run before.
run_fresh() {
    rm -rf "$WORK_DIR/frames"
    run_to_exit "$@"
}

# Checks the exit code and a console line holding the given text.
expect_line() {
    local description="$1" status="$2" text="$3"
    check "$description: exit code $status (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq "$status"
    check "$description: the message names it" grep -qF -- "$text" "$WORK_DIR/console.txt"
}

echo "== exposures that show no image"
fresh_workdir
for exposure in 1e-300 3.4e38; do
    run_fresh --exposure "$exposure" "${small[@]}"
    check "--exposure $exposure: a bad command line (exit code 2, got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 2
    check "--exposure $exposure: the range is named" grep -qF \
        "invalid value '$exposure' for --exposure: expected a number from 0.015625 (1/64) to 64" "$WORK_DIR/stderr.txt"
done
set_config '[renderer]\nexposure=1e-300\n'
run_fresh "${small[@]}"
expect_line "[renderer] exposure=1e-300" 0 \
    "Warning: Invalid value 1e-300 for exposure in section renderer, the default 1.0 is used."
check "the frame is not black" bash -c "[ \"\$(convert '$WORK_DIR/frames/frame-000000.png' -colorspace Gray \
    -format '%[fx:int(mean*100)]' info:)\" -gt 10 ]"

echo "== a scene object far away would take every sun shadow"
scene_with_object data/mesh/cube.obj data/material/bricks.ini
sed -i 's/"position": \[0, 0, 2\]/"position": [1e20, 0, 2]/' "$WORK_DIR/data/scene/hostile.json"
run_fresh "${small[@]}"
expect_line "an object at x = 1e20" 1 "Error: Scene object scene_objects[0] (mesh data/mesh/cube.obj) is refused: \
its bounds reach 1e+20 units from the origin, beyond the limit of 100000."

echo "== a sun of intensity 1e38"
scene_with_object data/mesh/cube.obj data/material/bricks.ini
sed -i 's/^{/{"directional_lights": [{"direction": [0, -1, 0], "color": [1, 1, 1], "intensity": 1e38}],\n/' \
    "$WORK_DIR/data/scene/hostile.json"
run_fresh "${small[@]}"
expect_line "a sun of intensity 1e38" 1 "Error: Directional light directional_lights[0] is refused: its intensity is \
above 65504, more than the light buffer holds."

echo "== --model of a model too large to be fitted"
fresh_workdir
printf 'v 0 0 0\nv 1e38 0 0\nv 0 1e38 0\nf 1 2 3\n' > "$WORK_DIR/huge.obj"
run_fresh --model huge.obj "${small[@]}"
expect_line "--model huge.obj" 1 "Error: The model file huge.obj spans 1.41421e+38 units, more than the 1e+18 units a \
model can span to be fitted to the stage."
check "no frame is written" test ! -e "$WORK_DIR/frames/frame-000000.png"

echo "== a camera sequence that goes back in time"
fresh_workdir
cat > "$WORK_DIR/back.json" <<'JSON'
{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [0, 0, 1]},
    {"timestamp": 5, "position": [2.5, 1, 10], "orientation": [0, 0, 1]},
    {"timestamp": 2, "position": [0.5, 0, 0.5], "orientation": [0, 0, 1]}
]}
JSON
run_fresh --size 320x240 --record frames --sequence back.json
expect_line "--sequence back.json" 1 "Error: The camera sequence back.json is refused: the timestamp 2 of element #2 \
is earlier than the 5 before it; timestamps must ascend."

echo "== a model texture broken while the program runs keeps the last good image"
fresh_workdir
TEXTURE=data/model/spider/SpiderTex.jpg
MODEL=data/model/spider/spider.obj
KEPT="Warning: Failed to reload $MODEL, keeping the previous version."
cp "$WORK_DIR/$TEXTURE" "$WORK_DIR/texture.jpg"
start_ostrel --model "$MODEL" --size 320x240 --animations off
check "the spider settles" wait_for_still_image "$WORK_DIR/original.png"
mark_console
head -c 40000 /dev/urandom > "$WORK_DIR/random.jpg"
mv "$WORK_DIR/random.jpg" "$WORK_DIR/$TEXTURE"
check "random bytes over the texture keep the previous version" wait_for_new_line "$KEPT"
check "the image settles" wait_for_still_image "$WORK_DIR/random.png"
check "the spider looks as before" images_match "$WORK_DIR/original.png" "$WORK_DIR/random.png"
mark_console
rm "$WORK_DIR/$TEXTURE"
check "a deleted texture keeps the previous version" wait_for_new_line "$KEPT"
check "the image settles" wait_for_still_image "$WORK_DIR/deleted.png"
check "the spider looks as before" images_match "$WORK_DIR/original.png" "$WORK_DIR/deleted.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "nothing said the spider was reloaded" bash -c "! grep -qF 'Reloaded $MODEL' '$WORK_DIR/console.txt'"

finish
