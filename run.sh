#!/usr/bin/env bash
# Installs what is missing, builds (Release) and runs the demo from the repository root.
# Without a display it runs the showcase under Xvfb instead: the deferred renderer flies the camera sequence,
# screenshots are saved to out/, and a real Escape key press ends it.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target ostrel

if [ -n "${DISPLAY:-}" ]; then
    exec ./build/ostrel
fi

exec xvfb-run -a -s "-screen 0 1280x1024x24" bash tools/headless-run.sh ./build/ostrel
