# Shared helpers of the end-to-end tests: run the real program in a scratch copy of the data tree
# and drive it with real X input. Needs DISPLAY (test.sh provides Xvfb).

OSTREL_BIN="$(realpath "$1")"
SOURCE_DIR="$(realpath "$2")"
WORK_DIR="$(mktemp -d /tmp/ostrel-e2e-XXXXXX)"
OSTREL_PID=""
OSTREL_WINDOW=""
OSTREL_STATUS=""
FAILURES=0

cleanup() {
    if [ -n "$OSTREL_PID" ] && kill -0 "$OSTREL_PID" 2>/dev/null; then
        kill -9 "$OSTREL_PID" 2>/dev/null
    fi
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# A fresh working directory holding the repository's data tree and an empty log folder.
fresh_workdir() {
    rm -rf "$WORK_DIR"/*
    cp -r "$SOURCE_DIR/data" "$WORK_DIR/data"
    mkdir -p "$WORK_DIR/log"
}

set_config() {
    printf '%b' "$1" > "$WORK_DIR/data/demo.ini"
}

start_ostrel() {
    (cd "$WORK_DIR" && exec "$OSTREL_BIN" > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt") &
    OSTREL_PID=$!
    OSTREL_WINDOW=""
    for _ in $(seq 1 200); do
        OSTREL_WINDOW=$(xdotool search --onlyvisible --pid "$OSTREL_PID" 2>/dev/null | head -n 1)
        [ -n "$OSTREL_WINDOW" ] && break
        kill -0 "$OSTREL_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$OSTREL_WINDOW" ]; then
        xdotool windowfocus --sync "$OSTREL_WINDOW" 2>/dev/null
    fi
}

# Presses and releases a key with a real (XTEST) event on the focused program window.
press() {
    xdotool windowfocus --sync "$OSTREL_WINDOW" 2>/dev/null
    xdotool key --delay 80 "$@"
}

# Waits for the program to end (pressing nothing) and stores its exit code in OSTREL_STATUS.
wait_exit() {
    local seconds="${1:-20}"
    for _ in $(seq 1 $((seconds * 10))); do
        kill -0 "$OSTREL_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$OSTREL_PID" 2>/dev/null; then
        kill -9 "$OSTREL_PID"
    fi
    OSTREL_STATUS=0
    wait "$OSTREL_PID" || OSTREL_STATUS=$?
    OSTREL_PID=""
}

quit_with_escape() {
    press Escape
    wait_exit 20
}

screenshot() {
    import -window "$OSTREL_WINDOW" "$1" 2>/dev/null
}

log_file() {
    ls "$WORK_DIR"/log/*.log 2>/dev/null | head -n 1
}

check() {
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

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed; console output of the last run:"
        cat "$WORK_DIR/console.txt" 2>/dev/null
        exit 1
    fi
    exit 0
}
