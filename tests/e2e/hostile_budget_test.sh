#!/usr/bin/env bash
# One budget per load, from what files declare: a model asking for more than it is refused before it is built (exit
# code 1, the file, the kind of data, the sum and the budget named), a running program keeps a model whose new
# version asks too much, [scene] load_budget sets the budget, and memory settings past half of the machine's memory
# are refused on the command line (exit code 2) and kept at their default from the configuration.
set -u
source "$(dirname "$0")/lib.sh"

# glTF JSON of one triangle (positions in tri.bin) whose accessor declares COUNT elements, given a buffer view only
# when COUNT is 3.
write_triangle_model() {
    local view='"bufferView": 0, '
    [ "$2" -eq 3 ] || view=""
    printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\200\77\0\0\0\0\0\0\0\0\0\0\0\0\0\0\200\77\0\0\0\0' > "$WORK_DIR/tri.bin"
    cat > "$WORK_DIR/$1.tmp" <<JSON
{"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
 "buffers": [{"uri": "tri.bin", "byteLength": 36}], "bufferViews": [{"buffer": 0, "byteLength": 36}],
 "accessors": [{${view}"componentType": 5126, "count": $2, "type": "VEC3"}]}
JSON
    mv "$WORK_DIR/$1.tmp" "$WORK_DIR/$1"
}

# The refusal comes before anything is built: the program's own start-up (130 MB measured) is what it holds. The
# sanitized build adds shadow memory and a quarantine, and is allowed three times as much.
PEAK_LIMIT_MB=500
[ -n "${OSTREL_SANITIZED:-}" ] && PEAK_LIMIT_MB=$((PEAK_LIMIT_MB * 3))

fresh_workdir
set_config '[window]\nwidth=320\nheight=240\n'
echo "== a model declaring 2^26 vertices without a buffer view"
write_triangle_model zeros.gltf 67108864
start=$SECONDS
(cd "$WORK_DIR" && "$SOURCE_DIR/tools/memory-ceiling.sh" 4000 "$OSTREL_BIN" --model zeros.gltf --record out --overwrite --frames 1 \
    > "$WORK_DIR/console.txt" 2> "$WORK_DIR/stderr.txt")
OSTREL_STATUS=$?
peak=$(sed -n -E 's/^memory-ceiling: peak ([0-9]+) MB.*/\1/p' "$WORK_DIR/stderr.txt")
check "exit code 1" test "$OSTREL_STATUS" -eq 1
check "the refusal names the file, the kind, the sum and the budget" grep -qxE \
    "Error: The file zeros\.gltf declares 1792 MB of vertex and index data, which brings its load to 1792\.[0-9]{2} MB, past the load budget of 1024 MB\." \
    "$WORK_DIR/console.txt"
check "refused within seconds ($((SECONDS - start)) s)" test $((SECONDS - start)) -lt 20
check "peak resident memory ${peak:-?} MB, under $PEAK_LIMIT_MB MB" test "${peak:-99999}" -lt "$PEAK_LIMIT_MB"

echo "== [scene] load_budget"
write_triangle_model small.gltf 3
set_config '[window]\nwidth=320\nheight=240\n[scene]\nload_budget=64\n'
run_to_exit --model small.gltf --record out --overwrite --frames 1
check "a small model loads within a budget of 64 MB" test "$OSTREL_STATUS" -eq 0
write_triangle_model large.gltf 3000000
run_to_exit --model large.gltf --record out --overwrite --frames 1
check "one of 3,000,000 vertices is refused by it" grep -qxE \
    "Error: The file large\.gltf declares 80\.11 MB of vertex and index data, which brings its load to 80\.[0-9]{2} MB, past the load budget of 64 MB\." \
    "$WORK_DIR/console.txt"
check "with exit code 1" test "$OSTREL_STATUS" -eq 1
set_config '[window]\nwidth=320\nheight=240\n[scene]\nload_budget=1048576\n'
run_to_exit --model small.gltf --record out --overwrite --frames 1
check "a load budget past half of the machine's memory is refused with a Warning" grep -qxE \
    "Warning: Invalid value 1048576 for load_budget in section scene: 1048576 MB is more than half of this machine's memory \([0-9]+ MB available\); the default of 1024 MB is kept\." \
    "$WORK_DIR/console.txt"
check "and the model loads with the default" test "$OSTREL_STATUS" -eq 0

echo "== a running model whose new version asks for more than the budget keeps its previous version"
set_config '[window]\nwidth=320\nheight=240\n'
start_ostrel --model small.gltf
write_triangle_model small.gltf 67108864
check "the reload is refused" wait_for_line "Warning: Failed to reload small.gltf, keeping the previous version."
check "with the refusal named" grep -qE "^Error: The file small\.gltf declares 1792 MB of vertex and index data" \
    "$WORK_DIR/console.txt"
quit_with_escape
check "and the program runs on to its end" test "$OSTREL_STATUS" -eq 0

echo "== shadow budgets past half of the machine's memory"
run_to_exit --shadow-budget 1048576 --record out --overwrite --frames 1
check "are a bad command line" test "$OSTREL_STATUS" -eq 2
check "naming what is available" grep -qE \
    "invalid value '1048576' for --shadow-budget: 1048576 MB is more than half of this machine's memory \([0-9]+ MB available\)" \
    "$WORK_DIR/stderr.txt"
set_config '[window]\nwidth=320\nheight=240\n[renderer]\ntype=deferred\nshadow_budget=1048576\n'
run_to_exit --record out --overwrite --frames 1
check "are refused from the configuration with a Warning" grep -qxE \
    "Warning: Invalid value 1048576 for shadow_budget in section renderer: 1048576 MB is more than half of this machine's memory \([0-9]+ MB available\); the default of 256 MB is kept\." \
    "$WORK_DIR/console.txt"
check "which keeps the default" has_line "$WORK_DIR/console.txt" "Info: Shadow budget: 256 MB."
check "and the program runs" test "$OSTREL_STATUS" -eq 0
finish
