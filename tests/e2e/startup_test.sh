#!/usr/bin/env bash
# Start-up from the outside: log file, configuration fallbacks, bad window sizes, Escape.
set -u
source "$(dirname "$0")/lib.sh"

echo "== configured start, Escape quits with 0"
fresh_workdir
set_config '[window]\nwidth=640\nheight=480\ntitle=E2E Title\n'
start_ostrel
check "window appears" test -n "$OSTREL_WINDOW"
check "configured title" test "$(xdotool getwindowname "$OSTREL_WINDOW" 2>/dev/null)" = "E2E Title"
sleep 1
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
log="$(log_file)"
check "log file named by timestamp" bash -c "[[ '$(basename "${log:-none}")' =~ ^[0-9]{14}\.log$ ]]"
check "window size logged to file" grep -qE '^Info \[OstrelDemo\.cpp:[0-9]+, OstrelDemo::initWindow\]: Window width: 640\.$' "$log"
check "console line format" has_line "$WORK_DIR/console.txt" "Info: Window title: E2E Title."

echo "== without demo.ini: defaults"
fresh_workdir
rm "$WORK_DIR/data/demo.ini"
start_ostrel
check "default title Demo" test "$(xdotool getwindowname "$OSTREL_WINDOW" 2>/dev/null)" = "Demo"
geometry="$(xdotool getwindowgeometry "$OSTREL_WINDOW" 2>/dev/null | grep Geometry | awk '{print $2}')"
check "default size 800x600 (got $geometry)" test "$geometry" = "800x600"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "fallback warning" has_line "$WORK_DIR/console.txt" \
    "Warning: Failed to load config file data/demo.ini, starting with default settings."

echo "== without log folder: console only"
fresh_workdir
rmdir "$WORK_DIR/log"
start_ostrel
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "log file warning" grep -qE '^Warning: Failed to create log file at log/[0-9]{14}\.log\.$' "$WORK_DIR/console.txt"

echo "== window size 0: start-up fails"
for size in 'width=0' 'height=-5'; do
    fresh_workdir
    set_config "[window]\n$size\n"
    (cd "$WORK_DIR" && "$OSTREL_BIN" > "$WORK_DIR/console.txt" 2>&1)
    status=$?
    check "$size gives exit code 1" test "$status" -eq 1
    for line in "Error: Failed to create GLFW window." "Error: Failed to initialize GLFW window wrapper." \
        "Error: Failed to initialize window."; do
        check "$size logs '$line'" has_line "$WORK_DIR/console.txt" "$line"
    done
done

finish
