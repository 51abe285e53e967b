#!/usr/bin/env bash
# Camera sequence playback from the outside: F5 plays, C stops, N and M speed up, B rewinds. A short
# sequence replaces data/democam.json so that its end can be reached quickly.
set -u
source "$(dirname "$0")/lib.sh"

shot() {
    screenshot "$WORK_DIR/$1.png"
}

# True when the camera rests: two screenshots half a second apart show the same image.
camera_rests() {
    shot "$1-a"
    sleep 0.5
    shot "$1-b"
    images_match "$WORK_DIR/$1-a.png" "$WORK_DIR/$1-b.png" 200
}

camera_moves() {
    ! camera_rests "$1"
}

# Waits up to three seconds for two screenshots in a row that differ.
camera_starts_moving() {
    shot "$1-0"
    for i in $(seq 1 10); do
        sleep 0.3
        shot "$1-$i"
        images_differ "$WORK_DIR/$1-$((i - 1)).png" "$WORK_DIR/$1-$i.png" && return 0
    done
    return 1
}

fresh_workdir
use_static_scene 640 480
# Six seconds backwards along the z axis, looking the way the camera looks at start-up.
set_sequence '{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5]},
    {"timestamp": 6, "position": [0.5, 0, -5.5], "orientation": [-0.5, 0, 0.5]}]}'
start_ostrel
sleep 1

echo "== F5 plays, C stops"
press F5
sleep 0.5
check "playback moves the camera" camera_moves playing
press c
sleep 0.3
check "after C the camera rests" camera_rests stopped
hold_key w 0.3
shot manual
check "manual flight works again" images_differ "$WORK_DIR/stopped-b.png" "$WORK_DIR/manual.png"

echo "== F5 after C plays the sequence again"
press F5
check "playback moves the camera again" camera_starts_moving replaying

echo "== holding N plays four times as fast: 2 s reach the end of the 6 s sequence"
press F5
hold_key n 2.0
sleep 0.3
check "the sequence has ended" camera_rests after-n

echo "== holding M plays eight times as fast: 1 s reaches the end"
press F5
hold_key m 1.0
sleep 0.3
check "the sequence has ended" camera_rests after-m

echo "== holding B runs back: the camera waits at the start until time is positive again"
press F5
sleep 1
hold_key b 2.0
sleep 0.2
check "the camera rests before the first key point" camera_rests rewound
sleep 3
check "playback goes on once its time is past the first key point" camera_moves resumed

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no error logged" no_errors_logged
finish
