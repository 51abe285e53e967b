#!/usr/bin/env bash
# Models that claim more than they hold or name files outside their folder, from the outside: an image view past its
# buffer (which ended the program, also when saved over a model it watched) is refused at start and on reload, and
# buffers, images and MTL libraries outside the model's folder are not read unless --asset-root allows them. Each
# run is held under a memory ceiling of 1 GB and prints its peak.
set -u
source "$(dirname "$0")/lib.sh"

CEILING_MB=1024
[ -n "${OSTREL_SANITIZED:-}" ] && CEILING_MB=3072
small=(--size 320x240 --renderer deferred --record frames --frames 1)

run_capped() {
    for attempt in 1 2 3; do
        rm -rf "$WORK_DIR/frames"
        (cd "$WORK_DIR" && timeout 120 "$SOURCE_DIR/tools/memory-ceiling.sh" "$CEILING_MB" "$OSTREL_BIN" "$@" \
            > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt")
        OSTREL_STATUS=$?
        grep -qxF "Error: Failed to initialize GLFW." "$WORK_DIR/console.txt" || break
        echo "note: GLFW could not initialise (attempt $attempt), starting again"
    done
    PEAK_MB=$(sed -nE 's/^memory-ceiling: peak ([0-9]+) MB.*/\1/p' "$WORK_DIR/stderr.txt")
    echo "  peak resident memory: ${PEAK_MB:-unknown} MB (exit code $OSTREL_STATUS)"
}

# One triangle's positions (0,0,0), (1,0,0), (0,1,0) as little-endian floats.
positions() {
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x80\x3f\x00\x00\x00\x00'
}

PNG="$SOURCE_DIR/data/images/grate_alpha.png"
PNG_BYTES=$(stat -c %s "$PNG")
BUFFER_BASE64=$({ positions; cat "$PNG"; } | base64 -w0)

# A textured triangle in one embedded buffer whose image lies in buffer view 1 at the given offset and length.
textured_gltf() {
    cat <<JSON
{"asset": {"version": "2.0"},
 "buffers": [{"byteLength": $((36 + PNG_BYTES)), "uri": "data:application/octet-stream;base64,$BUFFER_BASE64"}],
 "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": $1, "byteLength": $2}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
 "images": [{"bufferView": 1, "mimeType": "image/png"}], "textures": [{"source": 0}],
 "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
 "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0}
JSON
}

# A triangle whose buffer is the file named.
buffer_gltf() {
    cat <<JSON
{"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36, "uri": "$1"}],
 "bufferViews": [{"buffer": 0, "byteLength": 36}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [{"mesh": 0}]}
JSON
}

echo "== image views past their buffer"
fresh_workdir
textured_gltf 36 "$PNG_BYTES" > "$WORK_DIR/view.gltf"
run_capped "${small[@]}" --model view.gltf
check "a view within its buffer draws (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
check "and logs no error" no_errors_logged
for past in "36 $((PNG_BYTES + 4000))" "36 $((PNG_BYTES + 100 * 1024 * 1024))" "1000000000 $PNG_BYTES"; do
    read -r offset length <<< "$past"
    textured_gltf "$offset" "$length" > "$WORK_DIR/view.gltf"
    run_capped "${small[@]}" --model view.gltf
    check "view of $length bytes at offset $offset: exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "view of $length bytes at offset $offset: the refusal names the image, view and sizes" grep -qF \
        "Error: The model file view.gltf could not be read: image 0 runs past the end of buffer 0: its buffer view 1 \
takes $length bytes from offset $offset, and the buffer holds $((36 + PNG_BYTES)) bytes." "$WORK_DIR/console.txt"
done

echo "== a view past its buffer saved over a model the program shows"
textured_gltf 36 "$PNG_BYTES" > "$WORK_DIR/view.gltf"
start_ostrel --size 320x240 --model view.gltf
textured_gltf 1000000000 "$PNG_BYTES" > "$WORK_DIR/view.gltf.new"
mv "$WORK_DIR/view.gltf.new" "$WORK_DIR/view.gltf"
check "the reload is refused and the model kept" \
    wait_for_line "Warning: Failed to reload view.gltf, keeping the previous version." 60
check "after refusing the view" grep -qF "Error: The model file view.gltf could not be read: image 0 runs past the end" \
    "$WORK_DIR/console.txt"
check "the program still runs" kill -0 "$OSTREL_PID"
quit_with_escape
check "and ends normally (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0

echo "== files outside the model's folder"
fresh_workdir
mkdir -p "$WORK_DIR/secret" "$WORK_DIR/models/m"
positions > "$WORK_DIR/secret/secret.bin"
printf 'newmtl paint\nKd 1 0 0\n' > "$WORK_DIR/secret/secret.mtl"
for uri in ../../secret/secret.bin %2E%2E/%2E%2E/secret/secret.bin "$WORK_DIR/secret/secret.bin"; do
    buffer_gltf "$uri" > "$WORK_DIR/models/m/buffer.gltf"
    run_capped "${small[@]}" --model models/m/buffer.gltf
    check "buffer $uri: exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "buffer $uri: the refusal names it" grep -qE "^Error: The model file models/m/buffer.gltf names the \
buffer [^ ]*secret/secret.bin, which lies outside its folder models/m/" "$WORK_DIR/console.txt"
done
buffer_gltf ../../secret/secret.bin > "$WORK_DIR/models/m/buffer.gltf"
run_capped "${small[@]}" --model models/m/buffer.gltf --asset-root .
check "with --asset-root . the same buffer is read (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
run_capped "${small[@]}" --model models/m/buffer.gltf --asset-root missing
check "--asset-root of no folder fails the start (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
check "and names it" grep -qxF "Error: The asset root missing is not a folder." "$WORK_DIR/console.txt"

printf 'mtllib ../../secret/secret.mtl\nusemtl paint\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' \
    > "$WORK_DIR/models/m/tri.obj"
run_capped "${small[@]}" --model models/m/tri.obj
check "an MTL library outside the folder leaves the model drawn (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
check "with a Warning naming it" grep -qxF "Warning: The model file models/m/tri.obj names the material library \
../../secret/secret.mtl, which lies outside its folder models/m/; a model's files are read only at or below its own \
folder (or --asset-root). Its parts get the default material." "$WORK_DIR/console.txt"

finish
