#!/usr/bin/env bash
# Rebuilds the generators and regenerates the committed meshes, textures and font atlas under data/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OSTREL_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja > /dev/null
cmake --build "$build" -j2 --target ostrel_meshgen ostrel_texgen

mkdir -p "$root/data/mesh" "$root/data/images"
"$build/tools/ostrel_meshgen" "$root/data/mesh"
"$build/tools/ostrel_texgen" "$root/data/images"
"$root/tools/make-font-atlas.sh" "$root/data/images/font1.png"
