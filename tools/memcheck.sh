#!/usr/bin/env bash
# Runs the real program (build/ostrel) under valgrind's memcheck in a scratch copy of the data tree: overlay on,
# then frames for the given number of seconds (default 5, at least one frame, each saved with F12) in the deferred
# and in the forward renderer, then Escape. Every step waits for the program's own log line, however slowly memcheck
# lets it run.
# Fails when memcheck reports an error or a definite leak that the driver suppressions do not cover, or when the
# program does not start or end normally. Runs on a virtual display of its own, so that its key presses reach
# only its own window while other tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR="$PWD"

if [ -z "${OSTREL_MEMCHECK_DISPLAY:-}" ]; then
    OSTREL_MEMCHECK_DISPLAY=1 exec ./tools/with-display.sh "$0" "$@"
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

# Mesa's shader disk cache is off: a shader missing from it is compressed into it by a driver thread, which memcheck
# reports (zstd reads uninitialised bytes), so the run would pass or fail by what earlier runs left in the cache.
(cd "$WORK_DIR" && source "$SOURCE_DIR/tools/sanitizers/keep-gl-driver-loaded.sh" &&
    MESA_SHADER_CACHE_DISABLE=true exec valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 \
    --keep-debuginfo=yes \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions="$SOURCE_DIR/tools/sanitizers/valgrind-driver.supp" --gen-suppressions=all \
    --log-file="$REPORT" "$BINARY" > "$WORK_DIR/console.txt" 2>&1) &
PROGRAM_PID=$!

fail_run() {
    echo "memcheck: $1"
    cat "$WORK_DIR/console.txt"
    exit 1
}

# Waits up to ten minutes (start-up under memcheck, with LLVM compiling every shader, takes a while; a frame takes
# seconds) until a console line written after the given line count matches the extended regular expression; tail
# wakes on every new line and ends with the program.
wait_for_line_after() {
    local from="$1" pattern="$2"
    grep -qxE -m 1 -- "$pattern" < <(timeout 600 tail -n "+$((from + 1))" --pid="$PROGRAM_PID" -F \
        "$WORK_DIR/console.txt" 2>/dev/null)
}

console_lines() {
    wc -l < "$WORK_DIR/console.txt"
}

ready="Info: (Watching [0-9]+ data files for changes|Data files are not watched for changes)\\."
wait_for_line_after 0 "$ready" || fail_run "the program did not start"
window=$(xdotool search --onlyvisible --name '^memcheck$' 2>/dev/null | head -n 1 || true)
[ -n "$window" ] || fail_run "the program window did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Presses a key and waits for the line it causes.
press_for() {
    local from
    from=$(console_lines)
    xdotool key "$1"
    wait_for_line_after "$from" "$2" || fail_run "no '$2' after $1"
}

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Lets the renderer draw frames, each saved with F12, until SECONDS_PER_RENDERER have passed, and keeps the last in
# the file given. F12 ignores a press within 0.3 s of program time (which follows the wall clock) after it acted.
draw_frames() {
    local line saved_at=0 until=$((SECONDS + SECONDS_PER_RENDERER))
    while true; do
        while [ $(($(now_ms) - saved_at)) -lt 600 ]; do
            sleep 0.05
        done
        press_for F12 "Info: Screenshot saved to .*\\."
        saved_at=$(now_ms)
        [ "$SECONDS" -lt "$until" ] || break
    done
    line=$(grep -E "^Info: Screenshot saved to " "$WORK_DIR/console.txt" | tail -n 1)
    line="${line#Info: Screenshot saved to }"
    cp "$WORK_DIR/${line%.}" "$1"
}

press_for 1 "Debug: Overlay shown\\."
press_for F2 "Debug: Switched to the deferred renderer\\."
draw_frames "$SOURCE_DIR/build/memcheck-deferred.png"
press_for F3 "Debug: Switched to the forward renderer\\."
draw_frames "$SOURCE_DIR/build/memcheck-forward.png"
xdotool key Escape

status=0
timeout 600 tail --pid="$PROGRAM_PID" -f /dev/null || true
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
