// CResourceManager::loadMesh on arbitrary "obj" files: an accepted mesh must be safe to upload, that is whole
// triangles whose indices all name a vertex, and attribute arrays that are empty or cover every vertex.
#include "FuzzSupport.h"

#include "resource/core/CResourceManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("input.obj", data, size);
    CResourceManager resources;
    const ResourceId id = resources.loadMesh("input.obj");
    if (id == kInvalidResourceId) {
        return 0;
    }
    std::vector<float> positions, normals, texCoords;
    std::vector<std::uint32_t> indices;
    EPrimitiveType primitiveType = EPrimitiveType::Point;
    fuzz_support::require(resources.getMesh(id, positions, indices, normals, texCoords, primitiveType),
                          "a loaded mesh can be read back");
    fuzz_support::require(primitiveType == EPrimitiveType::Triangle, "meshes are triangles");
    fuzz_support::require(positions.size() % 3 == 0, "three floats per position");
    const std::size_t vertices = positions.size() / 3;
    fuzz_support::require(indices.size() % 3 == 0, "three indices per triangle");
    fuzz_support::require(
        std::all_of(indices.begin(), indices.end(), [vertices](std::uint32_t index) { return index < vertices; }),
        "every index names a vertex");
    fuzz_support::require(normals.empty() || normals.size() == positions.size(), "normals cover every vertex");
    fuzz_support::require(texCoords.empty() || texCoords.size() == vertices * 2,
                          "texture coordinates cover every vertex");
    return 0;
}
