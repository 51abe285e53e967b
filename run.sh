#!/usr/bin/env bash
# Installs what is missing, builds (Release) and runs the demo from the repository root; arguments go to the demo
# (./run.sh --help lists them). Without a display it runs the showcase under Xvfb instead: offline recordings of
# the display modes, the fog kinds and the camera flight into out/.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target ostrel

if [ -n "${DISPLAY:-}" ]; then
    exec ./build/ostrel "$@"
fi

exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash tools/headless-run.sh ./build/ostrel
