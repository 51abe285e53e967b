#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (under a virtual display when there is none).
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

CTEST=(ctest --test-dir build --output-on-failure "$@")
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${CTEST[@]}"
else
    "${CTEST[@]}"
fi
