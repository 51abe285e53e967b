#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (under a virtual display when there is none); then the
# hardening runs: all tests again under ASan and UBSan (clang), every fuzz target replaying its corpus and
# fuzzing for a short while, and the program under valgrind's memcheck. Exits non-zero when any stage fails.
# Arguments go to both ctest runs (for example -R or -LE slow); the hardening stages run in any case.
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

in_display() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    else
        "$@"
    fi
}

build() {
    ./tools/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build
}

stage "build" build
[ ${#failed[@]} -eq 0 ] || { echo "Failed: build"; exit 1; }
stage "tests" in_display ctest --test-dir build --output-on-failure "$@"
stage "sanitizer tests" ./tools/sanitize.sh "$@"
stage "fuzzing" ./tools/fuzz.sh "$FUZZ_SECONDS"
stage "memcheck" ./tools/memcheck.sh 5

echo
echo "Stage times:"
printf '  %s\n' "${stage_times[@]}"
echo "  total              $(printf '%4d' "$SECONDS") s"
if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
