#!/usr/bin/env bash
# Builds the library, the program and every test with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs all tests, GL and end-to-end tests included, on a virtual display of its own. Any
# sanitizer report fails its test: ASan and UBSan end the process with exit code 66, leaks are reported at exit.
# Arguments go to ctest; with --no-build first, the build is taken as it stands (./test.sh builds it once, while
# the fuzzers run from the same directory).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--no-build" ]; then
    shift
else
    ./tools/configure-asan.sh build-asan
    cmake --build build-asan
fi

source tools/sanitizers/keep-gl-driver-loaded.sh
export ASAN_OPTIONS="exitcode=66:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="exitcode=66:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="exitcode=66:suppressions=$PWD/tools/sanitizers/lsan-driver.supp"

./tools/with-display.sh ctest --test-dir build-asan --output-on-failure "$@"
