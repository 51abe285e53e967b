#!/usr/bin/env bash
# Hostile data files from the outside: broken images, meshes, scene and include files end start-up with exit
# code 1 and their chain of messages; broken camera sequences are logged while the program goes on.
set -u
source "$(dirname "$0")/lib.sh"

# True when the console holds lines matching the given extended regular expressions, in this order.
has_patterns_in_order() {
    has_matches_in_order -E "$@"
}

# Escapes a literal line for has_patterns_in_order.
literal() {
    printf '%s' "$1" | sed 's/[][\.*^$()+?{}|/]/\\&/g'
}

run_to_exit() {
    (cd "$WORK_DIR" && timeout 120 "$OSTREL_BIN" > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt")
    OSTREL_STATUS=$?
}

# Checks exit code 1 and the message chain, from the first given line to the application's own.
expect_start_up_failure() {
    local description="$1"
    shift
    run_to_exit
    check "$description: exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "$description: messages in order" has_patterns_in_order "$WORK_DIR/console.txt" "$@" \
        "$(literal "Error: Failed to load scene file data/scene/hostile.json.")" \
        "$(literal "Error: Failed to initialize scene.")"
}

scene_objects_failed="$(literal "Error: Error while loading scene objects from scene file data/scene/hostile.json.")"

echo "== truncated and corrupted PNG textures"
for kind in truncated corrupted; do
    scene_with_object data/mesh/cube.obj "data/material/$kind.ini"
    printf '[diffuse]\nfile=data/images/%s.png\n' "$kind" > "$WORK_DIR/data/material/$kind.ini"
    if [ "$kind" = truncated ]; then
        head -c 200 "$SOURCE_DIR/data/images/marble_diffuse.png" > "$WORK_DIR/data/images/$kind.png"
    else
        cp "$SOURCE_DIR/data/images/marble_diffuse.png" "$WORK_DIR/data/images/$kind.png"
        printf '\377\377\377\377' | dd of="$WORK_DIR/data/images/$kind.png" bs=1 seek=100 conv=notrunc 2> /dev/null
    fi
    expect_start_up_failure "$kind PNG" \
        "$(literal "Error: An error occured while decoding the image file data/images/$kind.png: ").+" \
        "$(literal "Error: Failed to load diffuse texture specified in material file data/material/$kind.ini.")" \
        "$(literal "Error: Failed to load material file data/material/$kind.ini.")" \
        "$scene_objects_failed"
done

echo "== non-indexed meshes cut in a face or with bad indices"
for face in 'f 1/1/1 2/1/1 3/' 'f 1/1/1 2/1/1 0/1/1' 'f 1/1/1 2/1/1 -4/1/1' 'f 1/1/1 2/1/1 99/1/1'; do
    scene_with_object data/mesh/hostile.oni data/material/marble.ini
    printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n%s\n' "$face" > "$WORK_DIR/data/mesh/hostile.oni"
    expect_start_up_failure "'$face'" \
        "$(literal "Error: The mesh file data/mesh/hostile.oni has an invalid face in line 6.")" \
        "$(literal "Error: Failed to load mesh file data/mesh/hostile.oni as non-indexed obj file.")" \
        "$(literal "Error: Failed to load mesh file data/mesh/hostile.oni.")" \
        "$scene_objects_failed"
done

echo "== include escaping the include directory"
scene_with_object data/mesh/cube.obj data/material/escape.ini
printf 'secret\n' > "$WORK_DIR/data/secret.txt"
printf '#version 410 core\n#include "../../secret.txt"\n' > "$WORK_DIR/data/shadersource/escape.vert"
printf '[vertex]\nfile=data/shadersource/escape.vert\n[fragment]\nfile=data/shadersource/forward/forward_test_0.frag\n' \
    > "$WORK_DIR/data/shader/escape.ini"
printf '[shader]\nfile=data/shader/escape.ini\n' > "$WORK_DIR/data/material/escape.ini"
expect_start_up_failure "escaping include" \
    "$(literal "Error: Failed to open include file data/shadersource/include/../../secret.txt.")" \
    "$(literal "Error: Failed to preprocess the text file data/shadersource/escape.vert.")" \
    "$(literal "Error: The vertex shader source file data/shadersource/escape.vert, specified in the shader program file data/shader/escape.ini could not be loaded.")" \
    "$(literal "Error: Failed to load custom shader file specified in material file data/material/escape.ini.")" \
    "$(literal "Error: Failed to load material file data/material/escape.ini.")" \
    "$scene_objects_failed"

echo "== scene file nested 100,000 levels deep"
fresh_workdir
set_config '[window]\nwidth=320\nheight=240\n[scene]\nfile=data/scene/hostile.json\n'
{
    printf '{"scene_objects": '
    head -c 100000 /dev/zero | tr '\0' '['
    head -c 100000 /dev/zero | tr '\0' ']'
    printf '}'
} > "$WORK_DIR/data/scene/hostile.json"
expect_start_up_failure "deep scene" \
    "$(literal "Error: Failed to load scene file data/scene/hostile.json with error Exceeded stackLimit in readValue()..")"

echo "== camera sequences with an array root and 100,000 levels deep: logged, the program goes on"
scene_with_object data/mesh/cube.obj data/material/marble.ini
printf '[{"positions": []}]' > "$WORK_DIR/data/democam.json"
start_ostrel
check "window appears" test -n "$OSTREL_WINDOW"
check "array root logged" press_and_wait F5 "Error: The root node of data/democam.json must be object type."
{
    printf '{"positions": '
    head -c 100000 /dev/zero | tr '\0' '{' | sed 's/{/{"a": /g'
    printf '1'
    head -c 100000 /dev/zero | tr '\0' '}'
    printf '}'
} > "$WORK_DIR/data/democam.json"
check "deep document logged" press_and_wait F5 \
    "Error: Failed to load scene file data/democam.json with error Exceeded stackLimit in readValue().."
check "still running" kill -0 "$OSTREL_PID"
quit_with_escape
check "exit code 0 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0

echo "== shader source that does not compile: logged with the compiler's message, the program goes on"
scene_with_object data/mesh/cube.obj data/material/broken.ini
printf '#version 410 core\nout vec4 color;\nvoid main() { color = undeclared; }\n' \
    > "$WORK_DIR/data/shadersource/broken.frag"
printf '[vertex]\nfile=data/shadersource/forward/forward_test_0.vert\n[fragment]\nfile=data/shadersource/broken.frag\n' \
    > "$WORK_DIR/data/shader/broken.ini"
printf '[shader]\nfile=data/shader/broken.ini\n' > "$WORK_DIR/data/material/broken.ini"
start_ostrel
check "window appears" test -n "$OSTREL_WINDOW"
[ -n "$OSTREL_WINDOW" ] || grep -v "^Debug" "$WORK_DIR/console.txt"
check "the deferred renderer draws it" press_and_wait F2 "Debug: Switched to the deferred renderer."
f12_shot "$WORK_DIR/deferred.png"
check "the forward renderer draws it" press_and_wait F3 "Debug: Switched to the forward renderer."
f12_shot "$WORK_DIR/forward.png"
check "still running" kill -0 "$OSTREL_PID"
quit_with_escape
check "exit code 0 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
check "compiler message logged" grep -qE \
    '^Error \[CGraphicsResourceManager\.cpp:[0-9]+, CGraphicsResourceManager::loadFragmentShader\]: .*undeclared' \
    "$(log_file)"

echo "== a renderer's own shader that does not compile: the program goes on and takes a fix saved live"
fresh_workdir
set_config '[window]\nwidth=320\nheight=240\n[renderer]\ntype=deferred\n'
illumination="data/shadersource/deferred/illumination_pass.frag"
sed -i 's/^void main() {/void main() { undeclared_thing();/' "$WORK_DIR/$illumination"
start_ostrel
check "window appears" test -n "$OSTREL_WINDOW"
check "the compiler's message names the file" grep -qE "^Error: $(literal "$illumination"):[0-9]+\([0-9]+\): error: " \
    "$WORK_DIR/console.txt"
check "a warning says what it means" grep -qF "Warning: 1 of the renderers' shader programs could not be built" \
    "$WORK_DIR/console.txt"
f12_shot "$WORK_DIR/broken.png"
mark_console
cp "$SOURCE_DIR/$illumination" "$WORK_DIR/$illumination.new"
mv "$WORK_DIR/$illumination.new" "$WORK_DIR/$illumination"
check "the fix is reloaded" wait_for_new_line "Info: Reloaded $illumination."
f12_shot "$WORK_DIR/fixed.png"
check "and draws the lit scene" images_differ "$WORK_DIR/broken.png" "$WORK_DIR/fixed.png"
check "still running" kill -0 "$OSTREL_PID"
quit_with_escape
check "exit code 0 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0

finish
