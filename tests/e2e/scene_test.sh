#!/usr/bin/env bash
# The initial scene from the outside: a failing scene file or mesh ends start-up with exit code 1, a valid one
# with animations runs the frame loop until Escape.
set -u
source "$(dirname "$0")/lib.sh"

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

echo "== scene naming missing meshes: start-up fails at the first"
for mesh in data/mesh/missing.obj data/mesh/missing.oni; do
    fresh_workdir
    cat > "$WORK_DIR/data/scene/missing_mesh.json" <<JSON
{"scene_objects": [{"mesh": "$mesh", "material": "data/material/bricks.ini",
                    "position": [0, 0, 2], "rotation": [0, 0, 0], "scale": [1, 1, 1]}]}
JSON
    set_config '[window]\nwidth=320\nheight=240\n[scene]\nfile=data/scene/missing_mesh.json\n'
    run_to_exit
    check "$mesh: exit code 1" test "$OSTREL_STATUS" -eq 1
    check "$mesh: failure chain in order" has_lines_in_order "$WORK_DIR/console.txt" \
        "Error: Failed to load mesh file $mesh." \
        "Error: Error while loading scene objects from scene file data/scene/missing_mesh.json." \
        "Error: Failed to load scene file data/scene/missing_mesh.json." \
        "Error: Failed to initialize scene."
done
check "the non-indexed parser names the file" has_line "$WORK_DIR/console.txt" \
    "Error: The mesh file data/mesh/missing.oni could not be opened."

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
check "the frame loop draws frames" f12_shot "$WORK_DIR/animated.png"
quit_with_escape
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "scene announced" has_line "$WORK_DIR/console.txt" \
    "Info: Loading initial scene from file data/scene/animated.json."
check "no errors" bash -c "! grep -q '^Error' '$WORK_DIR/console.txt'"

finish
