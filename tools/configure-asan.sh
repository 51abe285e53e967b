#!/usr/bin/env bash
# Configures the clang build with ASan and UBSan in the given directory. The sanitizer tests and the fuzz
# targets share it, so the library is compiled once for both (its coverage instrumentation for the fuzzers
# is harmless to the tests). -O1 with line tables only: reports keep file and line, and the build takes far less
# time than with full debug information at -O2.
set -euo pipefail
CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DOSTREL_SANITIZE=ON \
    -DOSTREL_BUILD_FUZZERS=ON > /dev/null
