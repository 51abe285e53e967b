#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (under a virtual display when there is none); then the
# hardening runs: all tests again under ASan and UBSan (clang), every fuzz target for 60 s, and the program under
# valgrind's memcheck. Exits non-zero when any stage fails.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

failed=()
CTEST=(ctest --test-dir build --output-on-failure "$@")
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${CTEST[@]}" || failed+=("tests")
else
    "${CTEST[@]}" || failed+=("tests")
fi

./tools/sanitize.sh "$@" || failed+=("sanitizer tests")
./tools/fuzz.sh 60 || failed+=("fuzzing")
./tools/memcheck.sh 5 || failed+=("memcheck")

if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
