// Writes the meshes of the data tree into the given directory (normally data/mesh).
#include "Shapes.h"

#include <cstdio>
#include <string>

namespace {

struct SMeshFile {
    const char* fileName;
    MeshBuilder mesh;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 1;
    }
    const std::string directory = argv[1];
    const SMeshFile files[] = {
        {"sphere.obj", shapes::sphere(48, 24)},
        {"screen_quad.obj", shapes::screenQuad()},
        {"floor.obj", shapes::floor(32.0f, 8, 2.0f)},
        {"cube.obj", shapes::cube()},
        {"torus.obj", shapes::torus(1.0f, 0.3f, 64, 24)},
        {"pillar.obj", shapes::pillar()},
        {"torus_knot.obj", shapes::torusKnot(256, 16)},
        // Flat facets need a vertex per corner anyway, which is what the non-indexed form gives.
        {"gem.oni", shapes::gem(8)},
    };
    for (const SMeshFile& file : files) {
        const std::string name(file.fileName);
        if (!file.mesh.write(directory + "/" + name, name.substr(0, name.find('.')))) {
            std::fprintf(stderr, "could not write %s/%s\n", directory.c_str(), file.fileName);
            return 1;
        }
        std::printf("%s: %zu triangles\n", file.fileName, file.mesh.getTriangleCount());
    }
    return 0;
}
