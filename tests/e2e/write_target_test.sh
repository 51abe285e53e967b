#!/usr/bin/env bash
# Write targets that are not regular files: a benchmark file or a recorded frame that names a FIFO, a socket, a
# device node or a symbolic link (dangling or not) is refused before the first frame, and what is there stays.
set -u
source "$(dirname "$0")/lib.sh"

# What a path itself is, as find names it (p FIFO, s socket, c character device, l link, f file), or "none".
kind_of() {
    find "$1" -maxdepth 0 -printf '%y\n' 2>/dev/null || echo none
}

# Makes a target of the given kind at the path; false where this machine cannot make one (a device node needs the
# right to make nodes). The device is a copy of /dev/null's node in the scratch folder, never the system's own.
make_target() {
    case "$1" in
    fifo) mkfifo "$2" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    device) mknod "$2" c 1 3 2>/dev/null ;;
    dangling-link) ln -s "$WORK_DIR/outside/missing" "$2" ;;
    link-to-null) ln -s /dev/null "$2" ;;
    esac
}

refusal_of() {
    case "$1" in
    fifo) echo "it is a FIFO, not a regular file" ;;
    socket) echo "it is a socket, not a regular file" ;;
    device) echo "it is a character device, not a regular file" ;;
    *) echo "it is a symbolic link, not a regular file" ;;
    esac
}

# Exit code 1 with the Error, no frame drawn, the target unchanged and nothing written through it.
expect_refused() {
    local description="$1" target="$2" kind="$3" error="$4"
    check "$description: exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "$description: the Error names the file and its kind" has_line "$WORK_DIR/console.txt" "$error"
    check "$description: refused before the first frame" bash -c "! grep -q '^Info: First frame shown' '$WORK_DIR/console.txt'"
    check "$description: it is still what it was" test "$(kind_of "$target")" = "$kind"
    check "$description: nothing written through it" test ! -e "$WORK_DIR/outside/missing"
}

for target in fifo socket device dangling-link link-to-null; do
    echo "== --benchmark-file onto a $target"
    fresh_workdir
    mkdir "$WORK_DIR/outside"
    if ! make_target "$target" "$WORK_DIR/target"; then
        echo "skipped: a $target cannot be made here"
        continue
    fi
    kind=$(kind_of "$WORK_DIR/target")
    run_to_exit --size 64x48 --benchmark 0.05 --benchmark-file target
    expect_refused "$target" "$WORK_DIR/target" "$kind" \
        "Error: Cannot write the benchmark file target: $(refusal_of "$target")."
done

for target in dangling-link fifo; do
    echo "== a $target named as a frame of the recording"
    fresh_workdir
    mkdir "$WORK_DIR/outside" "$WORK_DIR/rec"
    make_target "$target" "$WORK_DIR/rec/frame-000001.png"
    kind=$(kind_of "$WORK_DIR/rec/frame-000001.png")
    run_to_exit --size 64x48 --record rec --frames 3 --overwrite
    expect_refused "$target" "$WORK_DIR/rec/frame-000001.png" "$kind" \
        "Error: Cannot record frame rec/frame-000001.png: $(refusal_of "$target")."
    check "$target: no frame written" test ! -e "$WORK_DIR/rec/frame-000000.png"
done

finish
