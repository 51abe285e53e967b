#pragma once

#include "io/model/SModelData.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tinygltf {
class Model;
struct Material;
struct Primitive;
} // namespace tinygltf

// Turns a parsed glTF model into parts and materials: walks the default scene's node trees, applies each node's
// transform to the primitives of its mesh, and checks what the parser does not (node indices, cycles and nodes
// with two parents, accessor bounds, index ranges, finite positions). Images are the reader's; materials refer to
// them by the glTF image index.
class CGltfModelConverter {
public:
    CGltfModelConverter(const tinygltf::Model& gltf, const std::string& file) : gltf(gltf), file(file) {}

    // On false, error is one sentence naming the file and the reason.
    bool convert(SModelData& model, std::string& error) const;

private:
    struct SPlacedNode {
        int node;
        glm::mat4 transform;
    };

    bool placeNodes(std::vector<SPlacedNode>& placed, std::string& error) const;
    std::vector<int> findRoots() const;
    bool addPrimitive(const tinygltf::Primitive& primitive, const glm::mat4& transform, SModelData& model,
                      std::string& error) const;
    bool readPrimitiveMesh(const tinygltf::Primitive& primitive, SMeshData& mesh, std::string& error) const;
    SModelMaterial convertMaterial(const tinygltf::Material& material, SModelData& model) const;
    int imageOfTexture(int texture, const char* use, SModelData& model) const;
    std::string fail(const std::string& reason) const;

    const tinygltf::Model& gltf;
    std::string file;
};
