#!/usr/bin/env bash
# Camera sequence playback from the outside: F5 plays, C stops, N and M speed up, B rewinds. A sequence of its own
# replaces data/democam.json. Program time follows the wall clock, so how long playback takes to reach the end is a
# measure of its speed whatever the machine's load.
set -u
source "$(dirname "$0")/lib.sh"

image() {
    echo "$WORK_DIR/$1.png"
}

PLAYING="Debug: Playing camera sequence data/democam.json."
ENDED="Debug: Camera sequence ended."

# Two F12 images, NAME-a and NAME-b, at least the F12 cooldown (0.3 s of program time) apart.
two_shots() {
    f12_shot "$(image "$1-a")" && f12_shot "$(image "$1-b")"
}

camera_moves() {
    two_shots "$1" && images_differ "$(image "$1-a")" "$(image "$1-b")"
}

camera_rests() {
    two_shots "$1" && images_match "$(image "$1-a")" "$(image "$1-b")" 0
}

# Takes F12 images until two in a row are the same (deadline in seconds, default 60); the last goes to NAME.
wait_until_camera_rests() {
    local deadline=$((SECONDS + ${2:-60}))
    f12_shot "$(image "$1")"
    while [ "$SECONDS" -lt "$deadline" ]; do
        cp "$(image "$1")" "$(image "$1-previous")"
        f12_shot "$(image "$1")"
        images_match "$(image "$1-previous")" "$(image "$1")" 0 && return 0
    done
    return 1
}

# Takes F12 images until one differs from the image given (deadline one minute).
wait_until_camera_leaves() {
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        f12_shot "$(image "$2")"
        images_differ "$(image "$1")" "$(image "$2")" && return 0
    done
    return 1
}

# Plays the sequence from its start with the key held and leaves the milliseconds until it ended in PLAYED_MS.
play_holding() {
    local start
    press_and_wait F5 "$PLAYING" || return 1
    start=$(now_ms)
    hold_while "$1" wait_for_new_line "$ENDED" 120 || return 1
    PLAYED_MS=$(($(now_ms) - start))
}

fresh_workdir
use_static_scene 320 240
# 24 seconds backwards along the z axis at one unit per second, looking the way the camera looks at start-up.
set_sequence '{"positions": [
    {"timestamp": 0, "position": [0.5, 0, 0.5], "orientation": [-0.5, 0, 0.5]},
    {"timestamp": 24, "position": [0.5, 0, -23.5], "orientation": [-0.5, 0, 0.5]}]}'
start_ostrel
f12_shot "$(image start)"

echo "== F5 plays, C stops"
check "F5 starts playback" press_and_wait F5 "$PLAYING"
check "playback moves the camera" camera_moves playing
check "C stops it" press_and_wait c "Debug: Camera sequence stopped."
check "after C the camera rests" camera_rests stopped
check "manual flight works again" changes_while_held w "$(image manual)"

echo "== F5 after C plays the sequence again"
check "F5 starts playback again" press_and_wait F5 "$PLAYING"
check "playback moves the camera again" camera_moves replaying

echo "== holding B runs back: the camera waits at the start until time is positive again"
# Played back at twice the speed from about a second in, the sequence's time is below its first point within a
# second. Now and then X loses a key held down with XTEST; then playback goes on, and the try is repeated.
rewind() {
    press_and_wait F5 "$PLAYING" && camera_moves before-rewind &&
        hold_while b wait_until_camera_rests rewound 10
}
for attempt in 1 2 3; do
    rewind && break
    echo "note: holding B did not stop the camera (attempt $attempt)"
done
check "holding B, the camera comes to rest" images_match "$(image rewound-previous)" "$(image rewound)" 0
back_then=$(pixel_difference "$(image start)" "$(image before-rewind-b)")
back_now=$(pixel_difference "$(image start)" "$(image rewound)")
check "it rests nearer the start than it was ($back_now against $back_then pixels differ from the start view)" \
    test "$back_now" -lt "$back_then"
check "playback goes on once its time is past the first key point" wait_until_camera_leaves rewound resumed

echo "== N plays four times as fast, M eight times: the 24 s sequence ends after 6 s and 3 s"
check "holding N, the sequence ends" play_holding n
check "it took 4.5 to 10 s ($PLAYED_MS ms)" test "$PLAYED_MS" -ge 4500 -a "$PLAYED_MS" -le 10000
check "holding M, the sequence ends" play_holding m
check "it took less than 4.5 s ($PLAYED_MS ms)" test "$PLAYED_MS" -lt 4500
check "the camera rests at the end" camera_rests ended

quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "no error logged" no_errors_logged
finish
