#!/usr/bin/env bash
# Configures the clang build with ASan and UBSan in the given directory. The sanitizer tests and the fuzz
# targets share it, so the library is compiled once for both (its coverage instrumentation for the fuzzers
# is harmless to the tests).
set -euo pipefail
CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_SANITIZE=ON \
    -DOSTREL_BUILD_FUZZERS=ON > /dev/null
