#!/usr/bin/env bash
# Two hundred starts in a row with a visible window, as a script that renders many files makes them: each draws a
# few frames and ends, and none may fail to start. They run on a display server of their own that resets itself
# whenever its last client disconnects (as a default X server and xvfb-run's do), so each start may meet the reset
# that the previous one's end began; at the lowest priority the server is slow to get there, which widens the
# moment in which it drops a new connection (a bare GLFW start met it in 3 of 400 starts).
set -u
source "$(dirname "$0")/lib.sh"

# A sanitized start takes several times as long; fifty of them still meet the display's resets.
STARTS=200
[ -n "${OSTREL_SANITIZED:-}" ] && STARTS=50

server=""
stop_display() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    cleanup
}
trap stop_display EXIT

fresh_workdir
mkfifo "$WORK_DIR/display"
nice -n 19 Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3> "$WORK_DIR/display" 2> "$WORK_DIR/server.txt" &
server=$!
read -r number < "$WORK_DIR/display"
export DISPLAY=":$number"

echo "== $STARTS starts of a visible window on a display that resets between them"
failed=0
retried=0
for start in $(seq 1 "$STARTS"); do
    run_to_exit --size 64x48 --no-watch --benchmark 0.05 --benchmark-file b.csv
    if [ "$OSTREL_STATUS" -ne 0 ] || ! grep -qE '^Info: Benchmark of [0-9]+ frames written to b\.csv\.$' \
        "$WORK_DIR/console.txt"; then
        failed=$((failed + 1))
        echo "start $start failed (exit code $OSTREL_STATUS):"
        grep -E '^(Error|Warning)' "$WORK_DIR/console.txt"
        cp "$WORK_DIR/console.txt" "$WORK_DIR/failed-start-$start.txt"
    fi
    if grep -q '^Warning: GLFW could not initialize' "$WORK_DIR/console.txt"; then
        retried=$((retried + 1))
        grep '^Warning: GLFW could not initialize' "$WORK_DIR/console.txt"
    fi
done
echo "  $retried of $STARTS starts tried GLFW's initialisation a second time"
check "all $STARTS starts ran and ended with exit code 0 ($failed failed)" test "$failed" -eq 0

finish
