#!/usr/bin/env bash
# Inputs and disks that used to take the machine down or fail silently: devices, FIFOs, image bombs, include
# amplification, a full disk. Every run is held under a memory ceiling of the showcase's own peak plus 1 GB, so that a
# regression fails the test instead of the machine; each run prints its peak.
set -u
source "$(dirname "$0")/lib.sh"

CEILING_MB=""
small=(--size 320x240 --renderer deferred --record frames --frames 1)

# Runs the program to its end under the ceiling (two minutes at most: a read that blocks fails the test) and stores
# its exit code and peak resident memory. Arguments are handed to the program.
run_capped() {
    local ceiling="${CEILING_MB:-4096}"
    rm -rf "$WORK_DIR/frames"
    (cd "$WORK_DIR" && timeout 120 "$SOURCE_DIR/tools/memory-ceiling.sh" "$ceiling" "$OSTREL_BIN" "$@" \
        > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt")
    OSTREL_STATUS=$?
    PEAK_MB=$(sed -nE 's/^memory-ceiling: peak ([0-9]+) MB.*/\1/p' "$WORK_DIR/stderr.txt")
    echo "  peak resident memory: ${PEAK_MB:-unknown} MB (exit code $OSTREL_STATUS)"
}

# Checks exit code 1 and an Error line holding the given text.
expect_refusal() {
    local description="$1" text="$2"
    check "$description: exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "$description: the refusal names it" grep -qF "Error: $text" "$WORK_DIR/console.txt"
}

# Four bytes, big-endian, as printf escapes.
be32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255))
}

# A copy of a PNG whose header claims another size (with the header's checksum made right): the decoder would make
# room for all the pixels the header claims.
png_claiming() {
    local source="$1" width="$2" height="$3" target="$4" header crc
    header="IHDR$(be32 "$width")$(be32 "$height")$(od -An -tx1 -j 24 -N 5 "$source" | sed -E 's/ +/\\x/g')"
    # gzip's trailer holds the CRC-32 of its input, least significant byte first.
    crc=$(printf "$header" | gzip -c | tail -c 8 | head -c 4 | od -An -tx1 | awk '{ print "\\x"$4"\\x"$3"\\x"$2"\\x"$1 }')
    {
        head -c 8 "$source"
        printf '\x00\x00\x00\x0d'
        printf "$header$crc"
        tail -c +34 "$source"
    } > "$target"
}

echo "== the showcase's own peak, the ceiling's base"
fresh_workdir
run_capped --renderer deferred --record frames --frames 1
check "the showcase records (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
CEILING_MB=$((${PEAK_MB:-3072} + 1024))
echo "  ceiling for the hostile runs: $CEILING_MB MB"

echo "== a scene, a camera sequence and a named configuration that are devices or FIFOs"
fresh_workdir
ln -s /dev/zero "$WORK_DIR/data/scene/zero.json"
run_capped "${small[@]}" --scene data/scene/zero.json
expect_refusal "scene linked to /dev/zero" "The scene file data/scene/zero.json is not a regular file; only regular \
files of at most 64 MB are read as scene files."
ln -s /dev/urandom "$WORK_DIR/data/random.json"
run_capped --size 320x240 --record frames --sequence data/random.json
expect_refusal "camera sequence linked to /dev/urandom" "The camera sequence file data/random.json is not a regular \
file"
mkfifo "$WORK_DIR/data/fifo.ini"
run_capped "${small[@]}" --config data/fifo.ini
expect_refusal "configuration that is a FIFO" "The configuration file data/fifo.ini is not a regular file"
check "a named configuration that does not load fails the start" \
    grep -qxF "Error: Failed to load config file data/fifo.ini." "$WORK_DIR/console.txt"
run_capped "${small[@]}" --config data/missing.ini
check "a named configuration that is missing fails the start too" test "$OSTREL_STATUS" -eq 1

echo "== a mesh and an include linked to /dev/zero, an mtllib naming it"
scene_with_object data/mesh/zero.oni data/material/marble.ini
ln -s /dev/zero "$WORK_DIR/data/mesh/zero.oni"
run_capped "${small[@]}"
expect_refusal "mesh linked to /dev/zero" "The mesh file data/mesh/zero.oni is not a regular file"
scene_with_object data/mesh/cube-mtllib.obj data/material/marble.ini
{ echo "mtllib /dev/zero"; cat "$WORK_DIR/data/mesh/cube.obj"; } > "$WORK_DIR/data/mesh/cube-mtllib.obj"
run_capped "${small[@]}"
check "an mtllib line naming /dev/zero is not read (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
scene_with_object data/mesh/cube.obj data/material/zero.ini
ln -s /dev/zero "$WORK_DIR/data/shadersource/include/zero.glsl"
printf '#version 410 core\n#include "zero.glsl"\n' > "$WORK_DIR/data/shadersource/zero.vert"
printf '[vertex]\nfile=data/shadersource/zero.vert\n[fragment]\nfile=data/shadersource/forward/forward_test_0.frag\n' \
    > "$WORK_DIR/data/shader/zero.ini"
printf '[shader]\nfile=data/shader/zero.ini\n' > "$WORK_DIR/data/material/zero.ini"
run_capped "${small[@]}"
expect_refusal "include linked to /dev/zero" "The shader source file data/shadersource/include/zero.glsl is not a \
regular file"

echo "== a 220 KB source that includes a 1 MB file 10,000 times"
head -c 1048575 /dev/zero | tr '\0' ' ' > "$WORK_DIR/data/shadersource/include/zero.glsl.tmp"
mv "$WORK_DIR/data/shadersource/include/zero.glsl.tmp" "$WORK_DIR/data/shadersource/include/zero.glsl"
{
    echo "#version 410 core"
    for _ in $(seq 10000); do echo '#include "zero.glsl"'; done
} > "$WORK_DIR/data/shadersource/zero.vert"
run_capped "${small[@]}"
expect_refusal "include amplification" "Including data/shadersource/include/zero.glsl makes the expanded shader \
source larger than the limit of 4 MB"

echo "== PNG bombs: headers claiming 60000x60000 and 20000x20000 pixels"
for size in 60000 20000; do
    scene_with_object data/mesh/cube.obj data/material/bomb.ini
    png_claiming "$WORK_DIR/data/images/marble_diffuse.png" "$size" "$size" "$WORK_DIR/data/images/bomb.png"
    printf '[diffuse]\nfile=data/images/bomb.png\n' > "$WORK_DIR/data/material/bomb.ini"
    run_capped "${small[@]}"
    expect_refusal "${size}x$size PNG" "The image file data/images/bomb.png is ${size}x$size pixels"
    check "${size}x$size PNG: the scene fails" grep -qxF "Error: Failed to initialize scene." "$WORK_DIR/console.txt"
done

echo "== a renderer's own shader that does not compile ends a recording"
fresh_workdir
illumination="$WORK_DIR/data/shadersource/deferred/illumination_pass.frag"
main_line=$(grep -n '^void main() {' "$illumination" | cut -d: -f1)
sed -i 's/^void main() {/void main() { undeclared_thing();/' "$illumination"
run_capped "${small[@]}"
check "exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
check "the compiler's message names the file and its own line, then the recording ends" \
    has_matches_in_order -E "$WORK_DIR/console.txt" \
    "Error: data/shadersource/deferred/illumination_pass\.frag:$main_line\([0-9]+\): error: .*undeclared_thing.*" \
    "Error: 1 of the renderers' shader programs could not be built\." "Error: Failed to initialize renderer\."

echo "== window sizes that cannot be held"
fresh_workdir
available_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
if [ "$available_mb" -lt $((16384 * 16384 * 96 * 2 / 1048576)) ]; then
    run_capped --size 16384x16384 --record frames --frames 1
    check "--size 16384x16384: exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "--size 16384x16384: refused before the window, saying why" has_matches_in_order -E "$WORK_DIR/console.txt" \
        "^Error: A window of 16384x16384 pixels needs about 24576 MB for its render targets, more than half of the .*" \
        "^Error: Failed to initialize window\.$"
else
    echo "note: this machine has $available_mb MB available, enough for a 16384x16384 window; not checked"
fi
set_config '[window]\nwidth=-1\nheight=12abc\n'
run_capped --record frames --frames 1
check "configured sizes -1 and 12abc: the recording runs (exit code $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 0
check "with a Warning for each and the defaults" has_matches_in_order -F "$WORK_DIR/console.txt" \
    "Warning: Invalid value -1 for width in section window, using 800." \
    "Warning: Invalid value 12abc for height in section window, using 600." \
    "Info: Window width: 800." "Info: Window height: 600."
set_config '[window]\nwidth=20000\n'
run_capped --record frames --frames 1
check "configured width 20000: a Warning and the default" \
    grep -qxF "Warning: Invalid value 20000 for width in section window, using 800." "$WORK_DIR/console.txt"

echo "== recording onto a full disk"
fresh_workdir
mkdir "$WORK_DIR/full"
if mount -t tmpfs -o size=300k tmpfs "$WORK_DIR/full" 2> /dev/null; then
    run_capped --size 320x240 --renderer deferred --record full --frames 30
    check "no truncated frame is left" bash -c "for frame in '$WORK_DIR'/full/*.png; do identify \"\$frame\"; done \
        > /dev/null 2>&1"
    umount "$WORK_DIR/full"
    check "exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "an Error names the frame and the cause" \
        grep -qE "^Error: Failed to write image file full/frame-[0-9]{6}\.png: No space left on device\.$" \
        "$WORK_DIR/console.txt"
    check "nothing claims the frames were recorded" bash -c "! grep -q 'Recorded' '$WORK_DIR/console.txt'"
else
    echo "note: no tmpfs can be mounted here (not root?); the full disk is made with a file-size limit instead"
    # With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    (cd "$WORK_DIR" && trap '' XFSZ && prlimit --fsize=20000 "$OSTREL_BIN" --size 320x240 --renderer deferred --record full \
        --frames 30 > "$WORK_DIR/console.txt" 2>&1)
    OSTREL_STATUS=$?
    check "exit code 1 (got $OSTREL_STATUS)" test "$OSTREL_STATUS" -eq 1
    check "an Error names the frame" grep -qE "^Error: Failed to write image file full/frame-[0-9]{6}\.png: " \
        "$WORK_DIR/console.txt"
fi

finish
