#!/usr/bin/env bash
# Start-up from the outside: log file, configuration fallbacks, renderer types, bad window sizes, broken
# shader-program files of either renderer, Escape.
set -u
source "$(dirname "$0")/lib.sh"

echo "== configured start, Escape quits with 0"
fresh_workdir
set_config '[window]\nwidth=640\nheight=480\ntitle=E2E Title\n'
start_ostrel
check "window appears" test -n "$OSTREL_WINDOW"
check "configured title" test "$(xdotool getwindowname "$OSTREL_WINDOW" 2>/dev/null)" = "E2E Title"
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

echo "== window sizes 0 and -5: a warning and the default, as for --size"
for setting in 'width=0:Warning: Invalid value 0 for width in section window, using 800.' \
    'height=-5:Warning: Invalid value -5 for height in section window, using 600.'; do
    size="${setting%%:*}"
    fresh_workdir
    set_config "[window]\n$size\n"
    run_to_exit --record frames --frames 1
    check "$size starts (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
    check "$size logs the warning" has_line "$WORK_DIR/console.txt" "${setting#*:}"
done

echo "== renderer type that is not exactly deferred or forward: forward with a warning"
for type in Deferred 'deferred '; do
    fresh_workdir
    OSTREL_RENDERER="$type" use_static_scene 320 240
    start_ostrel
    f12_shot "$WORK_DIR/start.png"
    check "'$type': F3 is taken" press_and_wait F3 "Debug: Switched to the forward renderer."
    f12_shot "$WORK_DIR/f3.png"
    check "'$type': F2 is taken" press_and_wait F2 "Debug: Switched to the deferred renderer."
    f12_shot "$WORK_DIR/f2.png"
    quit_with_escape
    check "'$type': exit code 0" test "$OSTREL_STATUS" -eq 0
    check "'$type': fallback warning" has_line "$WORK_DIR/console.txt" \
        "Warning: Invalid renderer type $type specified. Fallback to forward renderer."
    check "'$type': the forward renderer is active (F3 changes nothing)" \
        images_match "$WORK_DIR/start.png" "$WORK_DIR/f3.png" 0
    check "'$type': F2 switches to the deferred renderer" images_differ "$WORK_DIR/f3.png" "$WORK_DIR/f2.png"
done

echo "== broken shader-program file of either renderer: start-up fails"
# The forward program without its fragment stage.
fresh_workdir
printf '[vertex]\nfile=data/shadersource/forward/forward_test_0.vert\n' > "$WORK_DIR/data/shader/forward_test_0.ini"
run_to_exit
check "forward program: exit code 1" test "$OSTREL_STATUS" -eq 1
check "forward program: failure chain in order" has_lines_in_order "$WORK_DIR/console.txt" \
    "Error: The shader program file data/shader/forward_test_0.ini is missing a vertex and/or fragment shader source file specifier." \
    "Error: Failed to initialize the default shader from file data/shader/forward_test_0.ini." \
    "Error: Failed to create forward renderer, initialization failed." \
    "Error: Failed to initialize forward renderer." \
    "Error: Failed to initialize renderer."

# The deferred geometry program naming a fragment source that does not exist; the deferred renderer is
# created whatever the configured type, so this fails a forward start too.
fresh_workdir
printf '[vertex]\nfile=data/shadersource/deferred/object.vert\n[fragment]\nfile=data/shadersource/none.frag\n' \
    > "$WORK_DIR/data/shader/deferred/geometry_pass.ini"
run_to_exit
check "deferred program: exit code 1" test "$OSTREL_STATUS" -eq 1
check "deferred program: failure chain in order" has_lines_in_order "$WORK_DIR/console.txt" \
    "Error: The fragment shader source file data/shadersource/none.frag, specified in the shader program file data/shader/deferred/geometry_pass.ini could not be loaded." \
    "Error: Failed to initialize the shader from file data/shader/deferred/geometry_pass.ini." \
    "Error: Failed to intialize geometry pass." \
    "Error: Failed to create deferred renderer, initialization failed." \
    "Error: Failed to initialize deferred renderer." \
    "Error: Failed to initialize renderer."

# A post-processing program file that cannot be read at all.
fresh_workdir
rm "$WORK_DIR/data/shader/post/fog_pass.ini"
run_to_exit
check "missing fog program: exit code 1" test "$OSTREL_STATUS" -eq 1
check "missing fog program: failure chain in order" has_lines_in_order "$WORK_DIR/console.txt" \
    "Error: Failed to load shader program file data/shader/post/fog_pass.ini" \
    "Error: Failed to initialize the shader from file data/shader/post/fog_pass.ini." \
    "Error: Failed to initialize fog pass." \
    "Error: Failed to initialize post processing pass." \
    "Error: Failed to initialize deferred renderer." \
    "Error: Failed to initialize renderer."

finish
