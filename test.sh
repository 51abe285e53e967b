#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a virtual display of its own (Xvfb); then the
# hardening runs: all tests again under ASan and UBSan (clang), every fuzz target replaying its corpus and
# fuzzing for a short while, and the program under valgrind's memcheck. Exits non-zero when any stage fails.
# Arguments go to both ctest runs (for example -R or -LE slow); the hardening stages run in any case.
# memcheck and fuzzing keep one core busy each for a few minutes while the other stages need the machine only
# in part, so each runs alongside the next test stage (with its own display); their output follows when they end.
# Prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")"

FUZZ_SECONDS="${OSTREL_FUZZ_SECONDS:-10}"
failed=()
stage_times=()

# Runs one stage, records its wall time, and remembers a failure without stopping the others.
stage() {
    local name="$1"
    shift
    local start=$SECONDS
    echo "== $name"
    "$@" || failed+=("$name")
    stage_times+=("$(printf '%-18s %4d s' "$name" $((SECONDS - start)))")
}

# Starts a stage in the background; its output goes to a file until finish_background_stage shows it.
declare -A background_pids=()
start_background_stage() {
    local name="$1"
    shift
    echo "== $name (alongside the next stage; its output follows when it ends)"
    (
        start=$SECONDS
        status=0
        "$@" > "$(background_log "$name")" 2>&1 || status=$?
        echo $((SECONDS - start)) > "$(background_log "$name").seconds"
        exit "$status"
    ) &
    background_pids[$name]=$!
}

finish_background_stage() {
    local name="$1" status=0
    wait "${background_pids[$name]}" || status=$?
    echo "== $name (output)"
    cat "$(background_log "$name")"
    [ "$status" -eq 0 ] || failed+=("$name")
    stage_times+=("$(printf '%-18s %4d s (alongside)' "$name" "$(cat "$(background_log "$name").seconds")")")
}

background_log() {
    echo "build/stage-${1// /-}.log"
}

build() {
    ./tools/install-deps.sh --with-test-data
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build
}

# The clang build that the sanitizer tests and the fuzzers share.
build_with_sanitizers() {
    ./tools/configure-asan.sh build-asan
    cmake --build build-asan
}

stage "build" build
[ ${#failed[@]} -eq 0 ] || { echo "Failed: build"; exit 1; }
start_background_stage "memcheck" ./tools/memcheck.sh 5
stage "tests" ./tools/with-display.sh ctest --test-dir build --output-on-failure --parallel 2 "$@"
stage "sanitizer build" build_with_sanitizers
if [[ " ${failed[*]} " != *" sanitizer build "* ]]; then
    start_background_stage "fuzzing" ./tools/fuzz.sh "$FUZZ_SECONDS" --no-build
    stage "sanitizer tests" ./tools/sanitize.sh --no-build --parallel 2 "$@"
    finish_background_stage "fuzzing"
fi
finish_background_stage "memcheck"

echo
echo "Stage times:"
printf '  %s\n' "${stage_times[@]}"
echo "  total              $(printf '%4d' "$SECONDS") s"
if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
