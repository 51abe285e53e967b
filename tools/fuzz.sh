#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, ASan and UBSan in build-asan/ (the build of the sanitizer
# tests, so the library is compiled once for both) and runs each target for the given number of seconds
# (default 60): it first replays the seed corpus in fuzz/corpus/, then fuzzes for the rest of the time.
# ./test.sh runs it for 10 s per target; `tools/fuzz.sh 600` is the long run. Any crash, leak, timeout,
# out-of-memory or sanitizer report fails the run; the input that caused it is kept in build-asan/fuzz/artifacts/.
# Prints the executions and coverage of every target and writes them to build-asan/fuzz/fuzz-summary.txt.
# With --no-build after the seconds, the build is taken as it stands (./test.sh builds it once, while the
# sanitizer tests run from the same directory).
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_PER_TARGET="${1:-60}"
BUILD_FIRST=yes
[ "${2:-}" != "--no-build" ] || BUILD_FIRST=""
# Absolute, because the fuzz targets change their working directory to a scratch directory.
BUILD_DIR="$PWD/build-asan"
WORK_DIR="$BUILD_DIR/fuzz"
SEEDS_DIR="$PWD/fuzz/corpus"
DICT_DIR="$PWD/fuzz/dict"

# target name and dictionary, in run order
TARGETS=(
    "ini_reader ini"
    "shader_preprocessor glsl"
    "obj_model_loader obj"
    "load_mesh_obj obj"
    "scene_loader json"
    "camera_sequence json"
    "gltf_json gltf"
    "glb_container glb"
    "mtl_library mtl"
)

if [ -n "$BUILD_FIRST" ]; then
    ./tools/configure-asan.sh "$BUILD_DIR"
    cmake --build "$BUILD_DIR" --target ostrel_fuzzers
fi

mkdir -p "$WORK_DIR/artifacts" "$WORK_DIR/logs"
summary="$WORK_DIR/fuzz-summary.txt"
printf '%-22s %10s %8s %8s %8s %s\n' target executions cov ft corpus result > "$summary"
failures=0
for entry in "${TARGETS[@]}"; do
    read -r name dictionary <<< "$entry"
    # New inputs go to the build directory; the committed seeds are only read.
    corpus="$WORK_DIR/corpus/$name"
    log="$WORK_DIR/logs/$name.log"
    mkdir -p "$corpus"
    echo "== fuzz_$name for $SECONDS_PER_TARGET s"
    result=ok
    if ! "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -dict="$DICT_DIR/$dictionary.dict" -artifact_prefix="$WORK_DIR/artifacts/$name-" \
        "$corpus" "$SEEDS_DIR/$name" > "$log" 2>&1; then
        result=FAILED
        failures=$((failures + 1))
        grep -E -A 30 '^==[0-9]+==ERROR|runtime error|Property violated|ALARM|out-of-memory' "$log" | head -n 60 || true
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    done_line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$done_line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$done_line")
    units=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<< "$done_line")
    printf '%-22s %10s %8s %8s %8s %s\n' "fuzz_$name" "${executions:--}" "${cov:--}" "${ft:--}" "${units:--}" \
        "$result" | tee -a "$summary"
done

echo
cat "$summary"
if [ "$failures" -ne 0 ]; then
    echo "$failures fuzz target(s) found a problem; see $WORK_DIR/logs and $WORK_DIR/artifacts."
    exit 1
fi
