#!/usr/bin/env bash
# Installs the Debian packages Ostrel needs; does nothing when all are present. With --with-test-data it also
# installs the data the tests read and the program never ships: the real-world models of assimp-testmodels.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
    openbox libglfw3-dev libepoxy-dev libglm-dev libjsoncpp-dev liblodepng-dev libtinyobjloader-dev libtinygltf-dev
    libturbojpeg0-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth libgl1-mesa-dri xdotool imagemagick x11-utils fonts-dejavu-core valgrind
)
if [ "${1:-}" = "--with-test-data" ]; then
    PACKAGES+=(assimp-testmodels)
fi

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
