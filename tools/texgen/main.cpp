// Writes the textures of the data tree into the given directory (normally data/images).
#include "Surfaces.h"

#include <cstdio>
#include <string>

namespace {

// Passes the result on after reporting it, so that callers can stop at the first failure.
bool writeImage(const Image& image, const std::string& path) {
    if (!image.writePng(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The && chain ends at the first map that fails. normalDepth affects only the normal map, and a
// surface without glow still counts as written.
bool writeSurface(const SSurface& surface, const std::string& prefix, float normalDepth) {
    return writeImage(surface.diffuse, prefix + "_diffuse.png") &&
           writeImage(surfaces::normalMap(surface.height, normalDepth), prefix + "_normal.png") &&
           writeImage(surface.specular, prefix + "_specular.png") &&
           (!surface.glow || writeImage(*surface.glow, prefix + "_glow.png"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 1;
    }
    const std::string directory = std::string(argv[1]) + "/";
    // Generators run only as the chain reaches them, so after a failure no later texture is
    // computed, while files already written stay. Sizes are multiples of 4, which lets cells of
    // size / 2 and size / 4 fill the image exactly.
    const bool written = writeSurface(surfaces::floorTiles(512), directory + "floor_tiles", 6.0f) &&
                         writeSurface(surfaces::bricks(256), directory + "bricks", 5.0f) &&
                         writeSurface(surfaces::metalPanels(256), directory + "metal_panels", 4.0f) &&
                         writeSurface(surfaces::marble(256), directory + "marble", 1.5f) &&
                         writeImage(surfaces::grateAlpha(256), directory + "grate_alpha.png");
    return written ? 0 : 1;
}
