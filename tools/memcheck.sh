#!/usr/bin/env bash
# Runs the real program (build/ostrel) under valgrind's memcheck in a scratch copy of the data tree: overlay on,
# then the given number of seconds (default 5) in the deferred and in the forward renderer, then Escape.
# Fails when memcheck reports an error or a definite leak that the driver suppressions do not cover, or when the
# program does not start or end normally. Needs DISPLAY; starts Xvfb itself when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR="$PWD"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

SECONDS_PER_RENDERER="${1:-5}"
BINARY="$SOURCE_DIR/build/ostrel"
[ -x "$BINARY" ] || cmake --build build --target ostrel

WORK_DIR="$(mktemp -d /tmp/ostrel-memcheck-XXXXXX)"
PROGRAM_PID=""
cleanup() {
    if [ -n "$PROGRAM_PID" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
        kill -9 "$PROGRAM_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

cp -r "$SOURCE_DIR/data" "$WORK_DIR/data"
mkdir -p "$WORK_DIR/log"
printf '[window]\nwidth=320\nheight=240\ntitle=memcheck\n[renderer]\ntype=deferred\n' > "$WORK_DIR/data/demo.ini"
REPORT="$SOURCE_DIR/build/memcheck.log"

(cd "$WORK_DIR" && source "$SOURCE_DIR/tools/sanitizers/keep-gl-driver-loaded.sh" &&
    exec valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 --keep-debuginfo=yes \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions="$SOURCE_DIR/tools/sanitizers/valgrind-driver.supp" --gen-suppressions=all \
    --log-file="$REPORT" "$BINARY" > "$WORK_DIR/console.txt" 2>&1) &
PROGRAM_PID=$!

# Start-up under memcheck (LLVM compiling every shader) takes a while.
window=""
for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^memcheck$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.5
done
if [ -z "$window" ]; then
    echo "memcheck: the program window did not appear"
    cat "$WORK_DIR/console.txt"
    exit 1
fi

press() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --delay 200 "$1"
}

screenshot() {
    import -window "$window" "$1" 2>/dev/null
}

# Under memcheck a frame takes seconds, so every step waits until the window shows frames drawn after it.
wait_for_change_from() {
    local previous="$1"
    for _ in $(seq 1 300); do
        kill -0 "$PROGRAM_PID" 2>/dev/null || return 1
        screenshot "$WORK_DIR/current.png" || true
        if [ -f "$WORK_DIR/current.png" ] && ! cmp -s "$previous" "$WORK_DIR/current.png"; then
            return 0
        fi
        sleep 1
    done
    return 1
}

# The frame in flight when a key is pressed does not show it yet; the one after does.
wait_for_two_frames_after() {
    wait_for_change_from "$1" && cp "$WORK_DIR/current.png" "$WORK_DIR/first.png" &&
        wait_for_change_from "$WORK_DIR/first.png"
}

fail_run() {
    echo "memcheck: $1"
    cat "$WORK_DIR/console.txt"
    exit 1
}

# The window shows up black before the renderers and the scene are loaded.
screenshot "$WORK_DIR/black.png" || true
wait_for_change_from "$WORK_DIR/black.png" || fail_run "the program showed no rendered frame"
cp "$WORK_DIR/current.png" "$WORK_DIR/before.png"

press 1
press F2
wait_for_two_frames_after "$WORK_DIR/before.png" || fail_run "no frame with the overlay in the deferred renderer"
sleep "$SECONDS_PER_RENDERER"
screenshot "$SOURCE_DIR/build/memcheck-deferred.png"

press F3
wait_for_two_frames_after "$SOURCE_DIR/build/memcheck-deferred.png" || fail_run "no frame of the forward renderer"
sleep "$SECONDS_PER_RENDERER"
screenshot "$SOURCE_DIR/build/memcheck-forward.png"
press Escape

status=0
for _ in $(seq 1 600); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    echo "memcheck: the program did not end after Escape"
    status=1
fi
program_status=0
wait "$PROGRAM_PID" || program_status=$?
PROGRAM_PID=""

cp "$WORK_DIR/console.txt" "$SOURCE_DIR/build/memcheck-console.txt"
grep -E 'ERROR SUMMARY|definitely lost' "$REPORT" || true
if [ "$program_status" -eq 99 ]; then
    echo "memcheck: errors outside the driver suppressions; full report in $REPORT"
    status=1
elif [ "$program_status" -ne 0 ]; then
    echo "memcheck: the program ended with exit code $program_status"
    cat "$WORK_DIR/console.txt"
    status=1
fi
exit "$status"
