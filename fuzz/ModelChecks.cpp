/*
 * Turns fuzz input into a model file, reads it back and checks the outcome. An accepted model is
 * followed along its references, from indices to vertices, from parts to materials and from
 * materials to images; a refused one must come with an error text. The first property that fails
 * aborts the process through require.
 */
#include "ModelChecks.h"

#include "FuzzSupport.h"

#include "io/model/ModelFile.h"

#include <algorithm>
#include <cmath>

namespace fuzz_support {

void requireDrawableModel(const SModelData& model) {
    require(!model.parts.empty(), "an accepted model has parts");
    for (const SModelPart& part : model.parts) {
        const SMeshData& mesh = part.mesh;
        require(mesh.positions.size() % 3 == 0, "three floats per position");
        // Nine floats make three vertices: indices may then be 0 to 2, normals hold nine floats or
        // none, and texture coordinates six or none.
        const std::size_t vertices = mesh.positions.size() / 3;
        require(std::all_of(mesh.positions.begin(), mesh.positions.end(), [](float v) { return std::isfinite(v); }),
                "positions are finite");
        require(
            std::all_of(mesh.indices.begin(), mesh.indices.end(), [vertices](std::uint32_t i) { return i < vertices; }),
            "every index names a vertex");
        require(mesh.normals.empty() || mesh.normals.size() == mesh.positions.size(), "normals cover every vertex");
        require(mesh.texCoords.empty() || mesh.texCoords.size() == vertices * 2,
                "texture coordinates cover every vertex");
        // -1 passes as no material. The cast keeps the comparison signed; against an unsigned
        // size, -1 would become a huge number and fail.
        require(part.material >= -1 && part.material < static_cast<int>(model.materials.size()),
                "a part's material exists");
    }
    for (const SModelMaterial& material : model.materials) {
        for (const int image :
             {material.baseColorImage, material.normalImage, material.emissiveImage, material.alphaImage}) {
            // Without images, only -1 passes.
            require(image >= -1 && image < static_cast<int>(model.images.size()), "a material's image exists");
        }
    }
}

void readAndCheckModel(const std::string& file, const std::uint8_t* data, std::size_t size) {
    writeFile(file, data, size);
    SModelData model;
    std::string error;
    if (readModelFile(file, model, error)) {
        requireDrawableModel(model);
    } else {
        require(!error.empty(), "a refusal gives its reason");
    }
}

} // namespace fuzz_support
