#!/usr/bin/env bash
# --model from the outside: test models from centimetres to hundreds of metres are recorded framed and lit, and a
# file that cannot be shown ends start-up with exit code 1 and its reason.
set -u
source "$(dirname "$0")/lib.sh"

MODELS=/usr/share/assimp/models

# The model covers the middle of the frame: the central fifth of it is not the flat sky or ground.
covers_middle() {
    convert "$1" -gravity center -crop 20%x20%+0+0 +repage "$WORK_DIR/middle.png"
    has_detail "$WORK_DIR/middle.png"
}

fresh_workdir
set_config "[window]\nwidth=320\nheight=240\n"

for renderer in deferred forward; do
    for model in glTF2/BoxTextured-glTF-Binary/BoxTextured.glb OBJ/spider.obj \
        glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb glTF2/ClearCoat-glTF/ClearCoatTest.gltf; do
        name="$renderer-$(basename "$model")"
        echo "== --model $model with the $renderer renderer"
        run_to_exit --model "$MODELS/$model" --renderer "$renderer" --record "$name" --frames 1
        check "$name: exit code 0" test "$OSTREL_STATUS" -eq 0
        check "$name: no error logged" no_errors_logged
        check "$name: the frame shows something" has_detail "$WORK_DIR/$name/frame-000000.png"
        check "$name: the model covers the middle" covers_middle "$WORK_DIR/$name/frame-000000.png"
    done
done

echo "== files that cannot be shown"
run_to_exit --model missing.glb --record refused --frames 1
check "a missing file exits 1" test "$OSTREL_STATUS" -eq 1
check "and names it" grep -qF "The model file missing.glb could not be read: No such file or directory." "$WORK_DIR/console.txt"
run_to_exit --model "$MODELS/glTF2/draco/2CylinderEngine.gltf" --record refused --frames 1
check "Draco compression exits 1" test "$OSTREL_STATUS" -eq 1
check "and names the extension" grep -qF "requires extensions that are not supported: KHR_draco_mesh_compression" \
    "$WORK_DIR/console.txt"
check "nothing was recorded" test -z "$(ls -A "$WORK_DIR/refused" 2> /dev/null)"

finish
