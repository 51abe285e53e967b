#!/usr/bin/env bash
# The initial scene from the outside: a failing scene file ends start-up with exit code 1, a valid one
# with animations runs the frame loop until Escape.
set -u
source "$(dirname "$0")/lib.sh"

# True when the console holds the given lines in this order (other lines may come between them).
has_lines_in_order() {
    local file="$1"
    shift
    local from=1
    for expected in "$@"; do
        local found
        found=$(tail -n "+$from" "$file" | grep -nxF -m 1 -- "$expected" | cut -d: -f1)
        [ -n "$found" ] || return 1
        from=$((from + found))
    done
}

run_to_exit() {
    (cd "$WORK_DIR" && timeout 60 "$OSTREL_BIN" > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt")
    OSTREL_STATUS=$?
}

echo "== missing scene file: start-up fails"
fresh_workdir
set_config '[window]\nwidth=320\nheight=240\n[scene]\nfile=data/scene/missing.json\n'
run_to_exit
check "exit code 1" test "$OSTREL_STATUS" -eq 1
check "failure chain in order" has_lines_in_order "$WORK_DIR/console.txt" \
    "Info: Loading initial scene from file data/scene/missing.json." \
    "Error: Failed to open json file data/scene/missing.json." \
    "Error: Failed to load scene file data/scene/missing.json." \
    "Error: Failed to initialize scene."

echo "== scene file with a bad entry: start-up fails"
fresh_workdir
mkdir -p "$WORK_DIR/data/scene"
printf '{"point_lights": [{"position": [0, 0, 0], "color": "white"}]}' > "$WORK_DIR/data/scene/bad.json"
set_config '[window]\nwidth=320\nheight=240\n[scene]\nfile=data/scene/bad.json\n'
run_to_exit
check "exit code 1" test "$OSTREL_STATUS" -eq 1
check "failure chain in order" has_lines_in_order "$WORK_DIR/console.txt" \
    "Error: Node data type is not array." \
    "Error: Failed to load 'color' parameter." \
    "Error: Error while loading point lights from scene file data/scene/bad.json." \
    "Error: Failed to load scene file data/scene/bad.json." \
    "Error: Failed to initialize scene."

echo "== animated scene: runs until Escape"
fresh_workdir
mkdir -p "$WORK_DIR/data/scene" "$WORK_DIR/data/mesh" "$WORK_DIR/data/material"
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' > "$WORK_DIR/data/mesh/triangle.obj"
printf '' > "$WORK_DIR/data/material/plain.mat"
cat > "$WORK_DIR/data/scene/animated.json" <<'JSON'
{
    // One spinning, moving triangle and a moving light.
    "scene_objects": [{"mesh": "data/mesh/triangle.obj", "material": "data/material/plain.mat",
                       "position": [0, 0, 2], "rotation": [0, 0, 0], "scale": [1, 1, 1],
                       "animations": [{"type": "rotation", "rotation": [0, 1, 0]},
                                      {"type": "movement", "direction": [0, 0, 0]}]}],
    "point_lights": [{"position": [0, 1, 0], "color": [1, 1, 1], "radius": 4, "intensity": 1,
                      "animations": [{"type": "movement", "direction": [1, 0, 0]}]}],
    "ambient_light": {"color": [0.2, 0.2, 0.2], "intensity": 1}
}
JSON
set_config '[window]\nwidth=320\nheight=240\n[scene]\nfile=data/scene/animated.json\n'
start_ostrel
check "window appears" test -n "$OSTREL_WINDOW"
sleep 1
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "scene announced" has_line "$WORK_DIR/console.txt" \
    "Info: Loading initial scene from file data/scene/animated.json."
check "no errors" bash -c "! grep -q '^Error' '$WORK_DIR/console.txt'"

finish
