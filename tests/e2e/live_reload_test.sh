#!/usr/bin/env bash
# Live editing from the outside: the running program follows an edited fragment shader within two seconds,
# keeps the last good program through a broken edit (logging the compiler's message once, and no "Reloaded") and takes
# the original back; with "[resources] watch=false" it watches nothing.
set -u
source "$(dirname "$0")/lib.sh"

FRAGMENT="data/shadersource/forward/forward_test_0.frag"
RELOADED="Info: Reloaded $FRAGMENT."
CONSTANT_COLOUR='#version 410 core
out vec4 frag_color;
void main() { frag_color = vec4(1.0, 0.0, 1.0, 1.0); }
'
# The same with a missing semicolon.
SYNTAX_ERROR='#version 410 core
out vec4 frag_color;
void main() { frag_color = vec4(1.0, 0.0, 1.0, 1.0) }
'

# Saves a file of the scratch tree as many editors do: a temporary file beside it, renamed onto the name.
save_file() {
    printf '%s' "$2" > "$WORK_DIR/$1.swp"
    mv "$WORK_DIR/$1.swp" "$WORK_DIR/$1"
}

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Share of the image, in percent, drawn in the constant colour (magenta).
magenta_share() {
    convert "$1" -fuzz 10% -fill black +opaque "#ff00ff" -fill white -opaque "#ff00ff" -colorspace Gray \
        -format "%[fx:int(mean*100)]" info:
}

mostly_magenta() {
    [ "$(magenta_share "$1")" -ge 20 ]
}

# Takes screenshots into the file, one after the other, until the check given holds for one that was begun within
# the given seconds from the start (a screenshot of the busy program takes a while; what it shows was on screen when
# it began or later). The time from the start to the beginning of that screenshot goes to WAITED_MS.
wait_for_image() {
    local start="$1" seconds="$2" file="$3" begun
    shift 3
    while true; do
        begun=$(now_ms)
        [ $((begun - start)) -lt $((seconds * 1000)) ] || break
        screenshot "$file"
        if "$@" "$file"; then
            WAITED_MS=$((begun - start))
            return 0
        fi
    done
    WAITED_MS=""
    return 1
}

# True when no screenshot begun within the given seconds passes the check.
never_shows_within() {
    ! wait_for_image "$@"
}

matches_original() {
    images_match "$WORK_DIR/original.png" "$1"
}

echo "== an edited fragment shader shows within two seconds, a broken one keeps the last good program"
fresh_workdir
use_static_scene 320 240
ORIGINAL="$(cat "$WORK_DIR/$FRAGMENT")"
start_ostrel
check "the original scene settles" wait_for_still_image "$WORK_DIR/original.png"
check "the program says it watches the data files" \
    has_matches_in_order -E "$WORK_DIR/console.txt" "Info: Watching [0-9]+ data files for changes\."

start=$(now_ms)
save_file "$FRAGMENT" "$CONSTANT_COLOUR"
check "the constant colour is drawn within two seconds" wait_for_image "$start" 2 "$WORK_DIR/constant.png" mostly_magenta
echo "note: the edit showed after ${WAITED_MS:-more than 2000} ms"

save_file "$FRAGMENT" "$SYNTAX_ERROR"
check "the broken source is not taken" wait_for_line "Warning: Failed to reload $FRAGMENT, keeping the previous version."
check "the image settles" wait_for_still_image "$WORK_DIR/broken.png"
check "the image stays as the last good program drew it" images_match "$WORK_DIR/constant.png" "$WORK_DIR/broken.png"
check "the compiler's message is logged once" test "$(grep -c 'syntax error' "$WORK_DIR/console.txt")" -eq 1
check "it is the only error" test "$(grep -c '^Error' "$WORK_DIR/console.txt")" -eq 1

start=$(now_ms)
save_file "$FRAGMENT" "$ORIGINAL"
check "the original comes back within two seconds" wait_for_image "$start" 2 "$WORK_DIR/restored.png" matches_original
echo "note: the original showed after ${WAITED_MS:-more than 2000} ms"
check "the program still runs" kill -0 "$OSTREL_PID"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "each good save was reloaded once, the broken one not" \
    test "$(grep -cxF -- "$RELOADED" "$WORK_DIR/console.txt")" -eq 2

echo "== [resources] watch=false: an edit changes nothing"
fresh_workdir
use_static_scene 320 240
printf '[resources]\nwatch=false\n' >> "$WORK_DIR/data/demo.ini"
start_ostrel
check "the original scene settles" wait_for_still_image "$WORK_DIR/original.png"
check "the program says it watches nothing" has_line "$WORK_DIR/console.txt" "Info: Data files are not watched for changes."
start=$(now_ms)
save_file "$FRAGMENT" "$CONSTANT_COLOUR"
# Watched, the edit shows within two seconds (above); unwatched, no image of those two seconds may show it.
check "no image of the next two seconds shows the edit" never_shows_within "$start" 2 "$WORK_DIR/unwatched.png" mostly_magenta
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "nothing was reloaded" bash -c "! grep -q '^Info: Reloaded' '$WORK_DIR/console.txt'"

echo "== --no-watch turns watching off"
fresh_workdir
use_static_scene 320 240
start_ostrel --no-watch
check "the program says it watches nothing" wait_for_line "Info: Data files are not watched for changes."
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0

finish
