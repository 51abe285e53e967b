# shellcheck shell=bash disable=SC2034 # OSTREL_STATUS and the like are read by the test scripts.
# Shared helpers of the end-to-end tests: run the real program in a scratch copy of the data tree
# and drive it with real X input. Needs DISPLAY: ctest runs each script on a virtual display of its own.

OSTREL_BIN="$(realpath "$1")"
SOURCE_DIR="$(realpath "$2")"
WORK_DIR="$(mktemp -d /tmp/ostrel-e2e-XXXXXX)"
OSTREL_PID=""
OSTREL_WINDOW=""
OSTREL_STATUS=""
FAILURES=0

# E2E_KEEP=1 keeps the scratch directory (screenshots, console output, log) for a look after the run.
cleanup() {
    if [ -n "$OSTREL_PID" ] && kill -0 "$OSTREL_PID" 2>/dev/null; then
        kill -9 "$OSTREL_PID" 2>/dev/null
    fi
    [ -n "${E2E_KEEP:-}" ] && echo "kept $WORK_DIR" && return
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# A fresh working directory holding the repository's data tree and an empty log folder.
fresh_workdir() {
    rm -rf "${WORK_DIR:?}"/*
    cp -r "$SOURCE_DIR/data" "$WORK_DIR/data"
    mkdir -p "$WORK_DIR/log"
}

set_config() {
    printf '%b' "$1" > "$WORK_DIR/data/demo.ini"
}

# A fresh data tree whose start-up scene, data/scene/hostile.json, holds one object with the given mesh and material,
# in a 320x240 window.
scene_with_object() {
    fresh_workdir
    cat > "$WORK_DIR/data/scene/hostile.json" <<JSON
{"scene_objects": [{"mesh": "$1", "material": "$2",
                    "position": [0, 0, 2], "rotation": [0, 0, 0], "scale": [1, 1, 1]}]}
JSON
    set_config '[window]\nwidth=320\nheight=240\n[scene]\nfile=data/scene/hostile.json\n'
}

# Starts the program in the background with the given arguments; its console output goes to console.txt.
launch_ostrel() {
    (cd "$WORK_DIR" && exec "$OSTREL_BIN" "$@" > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt") &
    OSTREL_PID=$!
    OSTREL_WINDOW=""
    HOT_KEY_TAKEN=()
}

# The last line of start-up says whether data files are watched; from then on the frame loop runs and takes keys.
# Waits up to two minutes (a busy machine starts slowly) or until the program ends.
OSTREL_READY="Info: (Watching [0-9]+ data files for changes|Data files are not watched for changes)\\."

# Starts the program in the scratch directory and waits for its frame loop, then finds its window and gives it the
# focus. Arguments are handed to the program.
start_ostrel() {
    launch_ostrel "$@"
    if wait_for_match "$OSTREL_READY" 120; then
        OSTREL_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --pid "$OSTREL_PID" 2>/dev/null | head -n 1)
    fi
    if [ -n "$OSTREL_WINDOW" ]; then
        focus_window
    else
        echo "the program did not start with a window; console output:"
        cat "$WORK_DIR/console.txt" "$WORK_DIR/stderr.txt" 2>/dev/null
    fi
}

# Runs the program without driving it (for start-ups and recordings that end by themselves) and stores its exit
# code. Arguments are handed to the program.
run_to_exit() {
    (cd "$WORK_DIR" && timeout 600 "$OSTREL_BIN" "$@" > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt")
    OSTREL_STATUS=$?
}

# Gives the program window the keyboard focus unless it has it: setting the focus again would make GLFW forget the
# keys held down.
focus_window() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$OSTREL_WINDOW" ] && return 0
    xdotool windowfocus --sync "$OSTREL_WINDOW" 2>/dev/null
}

# Presses and releases a key with a real (XTEST) event on the focused program window.
press() {
    focus_window
    xdotool key --delay 80 "$@"
}

# Blocks until the program has ended or the seconds given have passed; tail wakes when the process goes.
ends_within() {
    timeout "$1" tail --pid="$OSTREL_PID" -f /dev/null 2>/dev/null
    ! kill -0 "$OSTREL_PID" 2>/dev/null
}

# Waits for the program to end (pressing nothing) and stores its exit code in OSTREL_STATUS.
wait_exit() {
    ends_within "${1:-60}"
    if kill -0 "$OSTREL_PID" 2>/dev/null; then
        echo "the program did not end within the deadline"
        kill -9 "$OSTREL_PID"
    fi
    OSTREL_STATUS=0
    wait "$OSTREL_PID" || OSTREL_STATUS=$?
    OSTREL_PID=""
}

# X now and then drops a key sent to a window on a busy machine; Escape ends the program whenever it arrives, so a
# program still running after 15 s gets another press before the deadline.
quit_with_escape() {
    press Escape
    if ! ends_within 15; then
        echo "note: the program still runs 15 s after Escape; pressing it again"
        press Escape
    fi
    wait_exit 60
}

# Without a window, import would wait for a mouse click; an empty image file makes the checks fail instead.
screenshot() {
    if [ -n "$OSTREL_WINDOW" ]; then
        timeout 20 import -window "$OSTREL_WINDOW" "$1" 2>/dev/null
    else
        : > "$1"
    fi
}

log_file() {
    ls "$WORK_DIR"/log/*.log 2>/dev/null | head -n 1
}

# Runs a test command and reports it; E2E_TIMES=1 prefixes each report with the seconds elapsed.
check() {
    [ -n "${E2E_TIMES:-}" ] && printf "%s " "$SECONDS"
    local description="$1"
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description"
        FAILURES=$((FAILURES + 1))
    fi
}

# True when the file holds the exact line.
has_line() {
    grep -qxF -- "$2" "$1"
}

# True when whole lines of the file match the given patterns in this order (other lines may come between them);
# the first argument is grep's pattern kind, -F for literal lines or -E for extended regular expressions.
has_matches_in_order() {
    local kind="$1"
    local file="$2"
    shift 2
    local from=1
    for pattern in "$@"; do
        local found
        found=$(tail -n "+$from" "$file" | grep -nx "$kind" -m 1 -- "$pattern" | cut -d: -f1)
        [ -n "$found" ] || return 1
        from=$((from + found))
    done
}

# True when the file holds the given lines in this order (other lines may come between them).
has_lines_in_order() {
    has_matches_in_order -F "$@"
}

# Prints the first console line from line number $2 on that matches grep's pattern kind $3 and pattern $4, waiting
# up to $1 seconds for it; tail follows the file and wakes on each new line, and stops when the program ends.
first_console_line() {
    local seconds="$1" from="$2" kind="$3" pattern="$4"
    local follow=(-F)
    [ -n "$OSTREL_PID" ] && follow=(--pid="$OSTREL_PID" -F)
    grep -m 1 -x "$kind" -- "$pattern" < <(timeout "$seconds" tail -n "+$from" "${follow[@]}" \
        "$WORK_DIR/console.txt" 2>/dev/null)
}

# Waits up to a minute until the console holds the exact line $1 at least $2 times.
wait_for_line_count() {
    local follow=(-F)
    [ -n "$OSTREL_PID" ] && follow=(--pid="$OSTREL_PID" -F)
    [ "$(grep -c -m "$2" -xF -- "$1" < <(timeout 60 tail -n +1 "${follow[@]}" "$WORK_DIR/console.txt" 2>/dev/null))" \
        -ge "$2" ]
}

# Waits up to a deadline (seconds, default 60) until the console shows the exact line.
wait_for_line() {
    first_console_line "${2:-60}" 1 -F "$1" > /dev/null
}

# Waits up to a deadline (seconds, default 60) until a console line matches the extended regular expression.
wait_for_match() {
    first_console_line "${2:-60}" 1 -E "$1" > /dev/null
}

# Console lines from here on count as new for wait_for_new and wait_for_new_line.
mark_console() {
    CONSOLE_MARK=$(wc -l < "$WORK_DIR/console.txt")
}

# Waits up to a deadline (seconds, default 60) until a line written since mark_console matches the pattern; grep's
# pattern kind comes first (-F for a literal line, -E for an extended regular expression). The matching line goes to
# NEW_LINE.
wait_for_new() {
    NEW_LINE=$(first_console_line "${3:-60}" $((CONSOLE_MARK + 1)) "$1" "$2")
    [ -n "$NEW_LINE" ] && return 0
    echo "no console line '$2' within the deadline"
    return 1
}

wait_for_new_line() {
    wait_for_new -F "$@"
}

# The hot keys 1, F1, F2, F3, F5 and F12 are polled each frame and ignore a press for a while of program time after
# they acted (F1 0.5 s, the others 0.3 s); a press in that while is swallowed. Program time follows the wall clock,
# so a second press of one of them waits until 0.6 s have passed since its last effect was logged.
declare -A HOT_KEY_TAKEN=()

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

wait_out_cooldown() {
    local taken="${HOT_KEY_TAKEN[$1]:-}"
    [ -n "$taken" ] || return 0
    while [ $(($(now_ms) - taken)) -lt 600 ]; do
        sleep 0.05
    done
}

# Presses one key and waits until the console shows the line it causes (literal, or an extended regular expression
# with press_and_wait_for_match).
press_and_wait() {
    press_and_wait_for -F "$@"
}

press_and_wait_for_match() {
    press_and_wait_for -E "$@"
}

press_and_wait_for() {
    local kind="$1" key="$2" pattern="$3"
    wait_out_cooldown "$key"
    mark_console
    press "$key"
    wait_for_new "$kind" "$pattern" "${4:-60}" || return 1
    case "$key" in
    1 | 2 | F1 | F2 | F3 | F5 | F11 | F12 | V) HOT_KEY_TAKEN[$key]=$(now_ms) ;;
    esac
}

# Saves the next frame the program draws with F12 and copies it to the file given. Since the program handles the
# key after every earlier input event, the image shows the effect of all input sent before.
f12_shot() {
    press_and_wait_for_match F12 "Info: Screenshot saved to .*\\." || return 1
    local saved="${NEW_LINE#Info: Screenshot saved to }"
    cp "$WORK_DIR/${saved%.}" "$1"
}

# Saves F12 images into the file given until the predicate holds for it (called with the file), up to a deadline
# (seconds, default 60).
f12_until() {
    local file="$1" predicate="$2" deadline=$((SECONDS + ${3:-60}))
    while true; do
        f12_shot "$file" && "$predicate" "$file" && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
}

no_errors_logged() {
    ! grep -q '^Error' "$WORK_DIR/console.txt"
}

# The images a failed run compared, with its console output and log, go to e2e-artifacts/SCRIPT/ beside the binary
# (the build folder), replacing those of an earlier failed run of the script.
keep_artifacts() {
    local kept
    kept="$(dirname "$OSTREL_BIN")/e2e-artifacts/$(basename "$0" .sh)"
    rm -rf "$kept"
    mkdir -p "$kept"
    cp "$WORK_DIR"/*.png "$WORK_DIR"/*.txt "$WORK_DIR"/log/*.log "$kept/" 2>/dev/null
    echo "the images and console output of this run are kept in $kept"
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed; console output of the last run:"
        cat "$WORK_DIR/console.txt" 2>/dev/null
        keep_artifacts
        exit 1
    fi
    exit 0
}

# A scene without animations, so that screenshots change only when the user acts. Its large brick block stands
# beyond the far blur distance of depth of field in the start view, so that depth of field has detail to blur.
use_static_scene() {
    cat > "$WORK_DIR/data/scene/static.json" <<'JSON'
{
    "scene_objects": [
        {"mesh": "data/mesh/floor.obj", "material": "data/material/floor_tiles.ini",
         "position": [0, -1.5, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
        {"mesh": "data/mesh/pillar.obj", "material": "data/material/bricks.ini",
         "position": [0, -1.5, 4], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
        {"mesh": "data/mesh/cube.obj", "material": "data/material/metal_panels.ini",
         "position": [-2, -0.5, 5], "rotation": [0, 0.5, 0], "scale": [1, 1, 1]},
        {"mesh": "data/mesh/cube.obj", "material": "data/material/bricks.ini",
         "position": [-80, 0, 80], "rotation": [0, 0, 0], "scale": [20, 20, 20]}
    ],
    "point_lights": [
        {"position": [0, 1, 2], "radius": 8, "color": [1, 0.8, 0.6], "intensity": 1.5}
    ],
    "directional_lights": [
        {"direction": [-0.4, -1, 0.3], "color": [1, 1, 0.9], "intensity": 0.8}
    ],
    "ambient_light": {"color": [0.4, 0.45, 0.5], "intensity": 0.3}
}
JSON
    set_config "[window]\nwidth=${1:-640}\nheight=${2:-480}\n[renderer]\ntype=${OSTREL_RENDERER:-forward}\n[scene]\nfile=data/scene/static.json\n"
}

# Takes the directional light out of the static scene: the deferred renderer draws a large shadow map for each, the
# biggest part of a frame under llvmpipe, and checks that are not about shadows do without.
without_shadows() {
    sed -i '/"directional_lights"/,/^    \],$/d' "$WORK_DIR/data/scene/static.json"
}

# Number of pixels that differ by more than a few percent between two images.
pixel_difference() {
    compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

images_differ() {
    [ "$(pixel_difference "$1" "$2")" -gt "${3:-500}" ]
}

images_match() {
    [ "$(pixel_difference "$1" "$2")" -le "${3:-50}" ]
}

# The lower quarter of an image, where the overlay draws its log lines.
lower_band() {
    convert "$1" -gravity south -crop 100%x25%+0+0 +repage "$2"
}

# Waits up to a deadline (seconds, default 60) until a static scene shows the same drawn image twice in a row (the
# first frames, or the effect of a key or mouse event, may come late on a busy machine) and leaves that image in the
# file given.
wait_for_still_image() {
    local previous="$WORK_DIR/still-previous.png" deadline=$((SECONDS + ${2:-60}))
    screenshot "$previous"
    while [ "$SECONDS" -lt "$deadline" ]; do
        screenshot "$1"
        has_detail "$1" && images_match "$previous" "$1" 0 && return 0
        cp "$1" "$previous"
    done
    echo "the image did not settle"
    return 1
}

# True when an image is not a single flat colour.
has_detail() {
    local deviation
    deviation=$(convert "$1" -colorspace Gray -format "%[fx:standard_deviation*1000]" info:)
    [ "${deviation%.*}" -gt 20 ]
}

# Holds one or more keys (given as one word, e.g. "w+s" or "space+w") down together while a command runs, and
# returns its status.
hold_while() {
    local keys status
    IFS=+ read -r -a keys <<< "$1"
    shift
    focus_window
    xdotool keydown --delay 0 "${keys[@]}"
    "$@"
    status=$?
    xdotool keyup --delay 0 "${keys[@]}"
    return "$status"
}

# Holds one or more keys (one word, as hold_while takes them) until a screenshot differs by more than the given number
# of pixels (default 500) from one taken before the keys went down, up to a deadline (seconds, default 60); leaves it
# in the file given. The reference comes first, since one slow frame may carry the whole change. (A screenshot and an
# F12 image of the same frame differ a little, so only screenshots are compared here.)
changes_while_held() {
    local keys="$1" file="$2" pixels="${3:-500}" seconds="${4:-60}"
    local reference="$WORK_DIR/change-reference.png"
    screenshot "$reference"
    hold_while "$keys" differs_within "$reference" "$file" "$pixels" "$seconds"
}

differs_within() {
    local reference="$1" file="$2" pixels="$3" deadline=$((SECONDS + $4))
    while [ "$SECONDS" -lt "$deadline" ]; do
        screenshot "$file"
        images_differ "$reference" "$file" "$pixels" && return 0
    done
    echo "the image did not change"
    return 1
}

# The strip of an image given as an ImageMagick crop geometry with gravity, e.g. "north 100%x20%".
strip_of() {
    convert "$1" -gravity "$2" -crop "$3+0+0" +repage "$4"
}

# Mean brightness of an image, 0 to 1000.
mean_brightness() {
    convert "$1" -colorspace Gray -format "%[fx:int(mean*1000)]" info:
}

# True when two images have a mean brightness within the given distance (0 to 1000).
similar_brightness() {
    local a b
    a=$(mean_brightness "$1")
    b=$(mean_brightness "$2")
    [ $((a > b ? a - b : b - a)) -le "${3:-60}" ]
}

# True when all given images differ pairwise.
all_distinct() {
    local images=("$@")
    for ((i = 0; i < ${#images[@]}; i++)); do
        for ((j = i + 1; j < ${#images[@]}; j++)); do
            images_differ "${images[i]}" "${images[j]}" || return 1
        done
    done
}

# Replaces the camera sequence of the scratch data tree with the JSON text given.
set_sequence() {
    printf '%s' "$1" > "$WORK_DIR/data/democam.json"
}

pointer_location() {
    xdotool getmouselocation | sed -E 's/^x:([0-9]+) y:([0-9]+).*/\1,\2/'
}

# True when the pointer stands at the given "x,y". A move requested by another client reaches the X server with
# that client's next flush, so the location is asked again, each time one round trip to the server, for up to ten
# seconds.
pointer_stands_at() {
    local deadline=$((SECONDS + 10))
    until [ "$(pointer_location)" = "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
}

# True when the pointer stands at "x,y" once the program has drawn a frame after all input sent before: it warps the
# pointer when it captures or releases it, and a captured pointer back to the centre after each move.
pointer_rests_at() {
    f12_shot "$WORK_DIR/pointer-frame.png" && pointer_stands_at "$1"
}

# True when the pointer stands inside a window of the given width and height at the screen's corner once the
# program has drawn a frame after all input sent before, asking again for up to ten seconds.
pointer_rests_inside() {
    f12_shot "$WORK_DIR/pointer-frame.png" || return 1
    local deadline=$((SECONDS + 10)) x y
    while true; do
        IFS=, read -r x y <<< "$(pointer_location)"
        [ "$x" -lt "$1" ] && [ "$y" -lt "$2" ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
}
