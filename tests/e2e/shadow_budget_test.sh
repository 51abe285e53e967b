#!/usr/bin/env bash
# Shadows within their memory budget: a scene of thousands of point lights that all ask for a shadow renders with
# resident memory under the budget plus 500 MB, warns once about the lights that go without, and exits 0; a bad
# budget is refused.
set -u
source "$(dirname "$0")/lib.sh"

# tools/shadow-budget-at-scale.sh runs this with 100,000 lights.
LIGHTS=${SHADOW_TEST_LIGHTS:-3000}
ALLOWED_MB=$((256 + 500))
# AddressSanitizer holds freed memory in a quarantine (256 MB) and adds shadow memory and red zones: when every cube
# had 1024² faces this run peaked at 423 MB in the Release build (365 MB with faces sized by importance) and at 895 MB
# in the sanitized one, which is allowed three times the bound. The bound proper is the Release build's; without one,
# the 3,000 cubes alone would take 36 GB. The lights look small from the camera, so each gets the smallest faces and
# the budget holds 259 of their cubes.
CEILING_MB=$ALLOWED_MB
[ -n "${OSTREL_SANITIZED:-}" ] && CEILING_MB=$((ALLOWED_MB * 3))

# A floor under a grid of small lights, every one asking for a shadow; the camera looks down on all of them.
write_many_lights_scene() {
    {
        echo '{"scene_objects": [{"mesh": "data/mesh/floor.obj", "material": "data/material/floor_tiles.ini",'
        echo '  "position": [0, -1.5, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}],'
        echo ' "point_lights": ['
        for ((i = 0; i < LIGHTS; ++i)); do
            [ "$i" -gt 0 ] && echo ','
            printf '{"position": [%d, -1, %d], "radius": 1.5, "color": [1, 0.8, 0.6], "intensity": 1, "casts_shadow": true}' \
                $((i % 60 - 30)) $((i / 60 - 25))
        done
        echo '],'
        echo ' "ambient_light": {"color": [1, 1, 1], "intensity": 0.2}}'
    } > "$WORK_DIR/data/scene/many.json"
    set_sequence '{"positions": [
        {"timestamp": 0, "position": [0, 30, -40], "orientation": [0, -0.6, 1]},
        {"timestamp": 1, "position": [0, 30, -40], "orientation": [0, -0.6, 1]}]}'
}

# Runs the program to its end under a ceiling on its resident memory, so that a regression fails this test rather
# than the machine; the peak goes to PEAK_MB.
run_watched() {
    OSTREL_STATUS=0
    (cd "$WORK_DIR" && exec "$SOURCE_DIR/tools/memory-ceiling.sh" "$CEILING_MB" "$OSTREL_BIN" "$@" \
        > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt") || OSTREL_STATUS=$?
    PEAK_MB=$(sed -n -E 's/^memory-ceiling: peak ([0-9]+) MB.*/\1/p' "$WORK_DIR/stderr.txt")
    [ -n "$PEAK_MB" ] || PEAK_MB=$CEILING_MB
}

fresh_workdir
write_many_lights_scene
run_watched --scene data/scene/many.json --renderer deferred --size 320x240 --record out --sequence data/democam.json \
    --frames 2
check "exit code 0" test "$OSTREL_STATUS" -eq 0
check "peak resident memory $PEAK_MB MB, under the budget of 256 MB plus 500 MB (at most $CEILING_MB MB in this build)" \
    test "$PEAK_MB" -lt "$CEILING_MB"
check "one Warning about the lights without a shadow" \
    test "$(grep -c '^Warning: [0-9]* lights in view go without a shadow: the shadow budget of 256 MB holds 259 shadow cubes and 2 shadow maps\.$' "$WORK_DIR/console.txt")" -eq 1
check "both frames written" test -s "$WORK_DIR/out/frame-000001.png"

echo "== bad budgets"
run_to_exit --shadow-budget 11 --record out --frames 1
check "less than one cube is a bad command line" test "$OSTREL_STATUS" -eq 2
set_config "[renderer]\ntype=deferred\nshadow_budget=-5\n"
run_to_exit --record out-default --frames 1 --size 64x48
check "a bad configured budget keeps the default" has_line "$WORK_DIR/console.txt" \
    "Warning: Invalid value -5 for shadow_budget in section renderer: a whole number of megabytes from 12 to 1048576 is expected; the default of 256 MB is kept."
check "and the program runs" test "$OSTREL_STATUS" -eq 0
finish
