#!/usr/bin/env bash
# The command line, frame-exact recording with --record and the F12 screenshot, from the outside.
set -u
source "$(dirname "$0")/lib.sh"

frame() {
    printf '%s/%s/frame-%06d.png' "$WORK_DIR" "$1" "$2"
}

png_size() {
    identify -format '%wx%h' "$1" 2> /dev/null
}

# The files of two directories have the same names and identical bytes.
same_files() {
    diff -r "$WORK_DIR/$1" "$WORK_DIR/$2" > /dev/null
}

frame_count() {
    find "$WORK_DIR/$1" -name 'frame-*.png' | wc -l
}

# The static scene plus a small cube at the given position, with the animations given (a JSON array).
use_scene_with_cube() {
    local cube="{\"mesh\": \"data/mesh/cube.obj\", \"material\": \"data/material/marble.ini\", \"position\": $1,"
    cube+=" \"rotation\": [0, 0, 0], \"scale\": [0.5, 0.5, 0.5], \"animations\": $2},"
    sed "s|\"scene_objects\": \[|&\n        $cube|" "$WORK_DIR/data/scene/static.json" > "$WORK_DIR/data/scene/cube.json"
}

fresh_workdir
use_static_scene 640 480
without_shadows
# The options below override all of this.
set_config "[window]\nwidth=300\nheight=200\n[renderer]\ntype=forward\n[scene]\nfile=data/scene/missing.json\n"

echo "== --help and a bad command line"
run_to_exit --help
check "--help exits 0" test "$OSTREL_STATUS" -eq 0
for option in --config --scene --renderer --size --fog --fxaa --dof --display-mode --record --fps --frames \
    --sequence --overlay --help --version; do
    check "--help lists $option" grep -qE "^  $option( |$)" "$WORK_DIR/console.txt"
done
run_to_exit --bogus
check "--bogus exits 2" test "$OSTREL_STATUS" -eq 2
check "one line on stderr names it and hints at --help" \
    test "$(cat "$WORK_DIR/stderr.txt")" = "ostrel: unknown option --bogus. Try 'ostrel --help'."
check "nothing starts: no console output, no log file" test ! -s "$WORK_DIR/console.txt" -a -z "$(log_file)"
run_to_exit --fog 7
check "a bad value exits 2" test "$OSTREL_STATUS" -eq 2
check "and names the value" grep -qF "invalid value '7' for --fog" "$WORK_DIR/stderr.txt"

static=(--scene data/scene/static.json --renderer forward --size 320x240)

echo "== --record of a static scene, twice"
run_to_exit "${static[@]}" --record first --frames 3
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "three frames" test "$(frame_count first)" -eq 3
check "frames have the window size" test "$(png_size "$(frame first 2)")" = 320x240
check "frames are 8-bit RGB" test "$(identify -format '%[channels] %z' "$(frame first 0)")" = "srgb 8"
check "the frames show the scene" has_detail "$(frame first 0)"
check "completion logged" has_line "$WORK_DIR/console.txt" "Info: Recorded 3 frames to first."
run_to_exit "${static[@]}" --record nested/second --frames 3
check "the directory is created" test "$(frame_count nested/second)" -eq 3
check "two runs write identical files" same_files first nested/second

echo "== --record into a directory that holds frames of an earlier recording"
: > "$WORK_DIR/first/frame-000007.png"
run_to_exit "${static[@]}" --record first --frames 2
check "is refused with exit code 1" test "$OSTREL_STATUS" -eq 1
check "saying why" grep -qF "Error: The recording directory first holds 4 frames of an earlier recording" \
    "$WORK_DIR/console.txt"
check "and leaves them alone" test "$(frame_count first)" -eq 4
run_to_exit "${static[@]}" --record first --frames 2 --overwrite
check "--overwrite records (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
check "and replaces them all" test "$(frame_count first)" -eq 2

echo "== --sequence plays a camera sequence from its first point to its last"
pose_a='"position": [0.5, 0.3, 0.5], "orientation": [-0.4, 0, 0.6]'
pose_b='"position": [-1, 0.5, 0], "orientation": [0, -0.2, 1]'
sequence() {
    printf '{"positions": [{"timestamp": 0, %s}, {"timestamp": 1, %s}]}' "$2" "$3" > "$WORK_DIR/$1.json"
}
sequence flight "$pose_a" "$pose_b"
sequence at-a "$pose_a" "$pose_a"
sequence at-b "$pose_b" "$pose_b"
# Ten steps of 0.1 s add up to more than 1 s in float: the last frame comes out right only if no rounding builds up.
run_to_exit "${static[@]}" --record flight --sequence flight.json --fps 10
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "frames at 0, 0.1, ..., 1 s" test "$(frame_count flight)" -eq 11
run_to_exit "${static[@]}" --record at-a --sequence at-a.json --frames 1
run_to_exit "${static[@]}" --record at-b --sequence at-b.json --frames 1
check "the first frame shows the first point" images_match "$(frame flight 0)" "$(frame at-a 0)"
check "which is not the start-up view" images_differ "$(frame flight 0)" "$(frame first 0)"
check "the last frame shows the last point" images_match "$(frame flight 10)" "$(frame at-b 0)"
check "the frame before it is still on the way" images_differ "$(frame flight 9)" "$(frame flight 10)"
run_to_exit "${static[@]}" --record capped --sequence flight.json --frames 2
check "--frames caps a sequence" test "$(frame_count capped)" -eq 2

echo "== a moving object moves by the expected amount"
# 1 unit per second along the camera's right-hand side: ten frames at 30 fps move it a third of a unit.
use_scene_with_cube "[-1.5, 0.3, 2.5]" '[{"type": "movement", "direction": [-3, 0, -3]}]'
run_to_exit --scene data/scene/cube.json --renderer forward --size 640x480 --record moving --frames 11
run_to_exit --scene data/scene/cube.json --renderer forward --size 640x480 --record still --frames 11 \
    --animations off
check "--animations off: exit code 0" test "$OSTREL_STATUS" -eq 0
check "--animations off holds it: frames 0 and 10 are byte for byte the same" \
    cmp -s "$(frame still 0)" "$(frame still 10)"
use_scene_with_cube "[-1.735702, 0.3, 2.264298]" '[]'
run_to_exit --scene data/scene/cube.json --renderer forward --size 640x480 --record placed --frames 1
check "the cube moves between frame 0 and frame 10" images_differ "$(frame moving 0)" "$(frame moving 10)"
check "frame 10 shows it a third of a unit on" images_match "$(frame moving 10)" "$(frame placed 0)"
check "frame 9 does not" images_differ "$(frame moving 9)" "$(frame placed 0)" 200

echo "== start settings change the image as their keys do"
deferred=(--scene data/scene/static.json --renderer deferred --size 320x240)
run_to_exit "${deferred[@]}" --record base --frames 1
for setting in "fog 2" "display-mode 2" "fxaa off" "dof off"; do
    read -r name value <<< "$setting"
    run_to_exit "${deferred[@]}" "--$name" "$value" --record "$name" --frames 1
    check "--$name $value changes the image" images_differ "$(frame base 0)" "$(frame "$name" 0)"
done
check "each setting shows something else" all_distinct "$(frame fog 0)" "$(frame display-mode 0)" \
    "$(frame fxaa 0)" "$(frame dof 0)"

# The same settings reached with keys in a normal run, each saved with F12. The cursor is released and put in the
# window's corner, where the first cursor event leaves the camera as it started.
start_ostrel "${deferred[@]}"
press_and_wait F1 "Debug: Cursor released."
xdotool mousemove --window "$OSTREL_WINDOW" 0 0
# Saves the next frame with F12 and leaves the name of the new screenshot in SHOT.
shoot_with_f12() {
    f12_shot "$WORK_DIR/last-f12.png"
    SHOT="$WORK_DIR/$(sed -E 's/^Info: Screenshot saved to (.*)\.$/\1/' <<< "$NEW_LINE")"
}
press f f
shoot_with_f12
fog_shot="$SHOT"
press f f r r
shoot_with_f12
mode_shot="$SHOT"
press r r r r r t
shoot_with_f12
fxaa_shot="$SHOT"
check "F12 names files screenshots/<YYYYmmddHHMMSS>-<n>.png" \
    bash -c "basename '$fxaa_shot' | grep -qE '^[0-9]{14}-3\.png$'"
check "F12 writes a PNG the size of the window" test "$(png_size "$fog_shot")" = 320x240
check "keys F F show what --fog 2 records" images_match "$fog_shot" "$(frame fog 0)"
check "keys R R show what --display-mode 2 records" images_match "$mode_shot" "$(frame display-mode 0)"
check "key T shows what --fxaa off records" images_match "$fxaa_shot" "$(frame fxaa 0)"

echo "== F12 when the file cannot be written"
rm -rf "$WORK_DIR/screenshots"
: > "$WORK_DIR/screenshots"
# The press waits out F12's cooldown after the screenshots above, or it would be swallowed.
check "an Error names the file" press_and_wait_for_match F12 \
    "Error: Failed to write image file screenshots/[0-9]{14}-4\.png: Not a directory\."
check "the program goes on running" kill -0 "$OSTREL_PID"
quit_with_escape
check "and quits normally" test "$OSTREL_STATUS" -eq 0

echo "== a frame that cannot be written ends the recording with exit code 1"
mkdir -p "$WORK_DIR/locked"
chmod a-w "$WORK_DIR/locked"
if [ -w "$WORK_DIR/locked" ]; then
    echo "note: running as a user who can write anywhere; a file-size limit makes the write fail instead"
    # With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process; the console goes
    # through a pipe, which the limit does not cover.
    (cd "$WORK_DIR" && trap '' XFSZ && prlimit --fsize=20000 "$OSTREL_BIN" "${static[@]}" --record locked --frames 3 \
        2>&1 | cat > "$WORK_DIR/console.txt"; exit "${PIPESTATUS[0]}")
    OSTREL_STATUS=$?
else
    run_to_exit "${static[@]}" --record locked --frames 3
fi
check "exit code 1" test "$OSTREL_STATUS" -eq 1
check "an Error names the file" grep -qE "^Error: Failed to write image file locked/frame-00000[01]\.png: " \
    "$WORK_DIR/console.txt"
chmod -R u+w "$WORK_DIR/locked"

finish
