/*
 * Flattens a glTF node hierarchy into a list of drawable parts. placeNodes first resolves each
 * reachable node to its world transform; convert then turns the materials over and reads each
 * placed node's mesh, one part per primitive that has indices. The model's images must be filled
 * in before convert runs, because textures are resolved against them. Helpers below addPrimitive
 * return bare reasons, which it wraps with the file name. On failure the model may already hold
 * materials and parts, so a caller must not use it then.
 */
#include "io/model/CGltfModelConverter.h"

#include "base/MeshNormals.h"
#include "io/model/CGltfAccessorReader.h"
#include "io/model/GltfGeometry.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <utility>

namespace {

// Every node that uses a mesh gets a copy of it with its transform applied; a small file whose nodes share one
// large mesh could otherwise ask for any amount of memory.
constexpr std::size_t kMaxVertices = std::size_t{1} << 26;

// glTF's parser stores -1 for an absent reference, so negative indices count as outside the list.
template <typename T>
bool isIndexOf(int index, const std::vector<T>& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// How much of a light's highlight a surface shows: smooth surfaces show more, metals more than dielectrics.
float specularOf(double metallic, double roughness) {
    // A dielectric of roughness 0.5 gives 0.5 * 0.5 * 0.25 = 0.0625, a metal of the same roughness
    // 0.25. Both factors are clamped, so the result stays within 0..1.
    const float smoothness = 1.0f - glm::clamp(static_cast<float>(roughness), 0.0f, 1.0f);
    return smoothness * smoothness * (0.25f + 0.75f * glm::clamp(static_cast<float>(metallic), 0.0f, 1.0f));
}

// A list of any other length, an empty one included, gives the fallback, so make_vec4 never reads
// past the end.
glm::vec4 toVec4(const std::vector<double>& values, const glm::vec4& fallback) {
    return values.size() == 4 ? glm::vec4(glm::make_vec4(values.data())) : fallback;
}

glm::vec3 toVec3(const std::vector<double>& values, const glm::vec3& fallback) {
    return values.size() == 3 ? glm::vec3(glm::make_vec3(values.data())) : fallback;
}

} // namespace

// Supplies the start of the sentence and its full stop, so callers pass a phrase without either.
std::string CGltfModelConverter::fail(const std::string& reason) const {
    return "The model file " + file + " " + reason + ".";
}

bool CGltfModelConverter::convert(SModelData& model, std::string& error) const {
    std::vector<SPlacedNode> placed;
    if (!placeNodes(placed, error)) {
        return false;
    }
    // Converted in file order, one for one, since a part keeps the glTF material index as its
    // reference into this list.
    for (const tinygltf::Material& material : gltf.materials) {
        model.materials.push_back(convertMaterial(material, model));
    }
    std::size_t vertexCount = 0;
    for (const SPlacedNode& entry : placed) {
        const int meshIndex = gltf.nodes[static_cast<std::size_t>(entry.node)].mesh;
        // Nodes without a mesh only group or move others; their transforms are already part of
        // their children's.
        if (meshIndex < 0) {
            continue;
        }
        if (!isIndexOf(meshIndex, gltf.meshes)) {
            error = fail("has node " + std::to_string(entry.node) + " with a mesh that does not exist");
            return false;
        }
        for (const tinygltf::Primitive& primitive : gltf.meshes[static_cast<std::size_t>(meshIndex)].primitives) {
            if (!addPrimitive(primitive, entry.transform, model, error)) {
                return false;
            }
            vertexCount += model.parts.empty() ? 0 : model.parts.back().mesh.positions.size() / 3;
            if (vertexCount > kMaxVertices) {
                error = fail("places more than " + std::to_string(kMaxVertices) + " vertices");
                return false;
            }
        }
    }
    if (model.parts.empty()) {
        error = fail("has nothing to draw: no node of its scene has a mesh with a primitive");
        return false;
    }
    return true;
}

// Without scenes, every node that is no other node's child is a root.
std::vector<int> CGltfModelConverter::findRoots() const {
    if (!gltf.scenes.empty()) {
        // A missing default scene is stored as -1 and falls back to the first scene, as does an
        // index out of range.
        const int scene = isIndexOf(gltf.defaultScene, gltf.scenes) ? gltf.defaultScene : 0;
        return gltf.scenes[static_cast<std::size_t>(scene)].nodes;
    }
    // Two nodes that are each other's child leave no root here, so such a pair is never walked and
    // places nothing.
    std::vector<bool> isChild(gltf.nodes.size(), false);
    for (const tinygltf::Node& node : gltf.nodes) {
        for (const int child : node.children) {
            if (isIndexOf(child, gltf.nodes)) {
                isChild[static_cast<std::size_t>(child)] = true;
            }
        }
    }
    std::vector<int> roots;
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
        if (!isChild[i]) {
            roots.push_back(static_cast<int>(i));
        }
    }
    return roots;
}

// Iterative, so that a deep hierarchy cannot exhaust the stack; every node may be placed once, so a cycle or a
// node shared by two parents (which glTF forbids) is refused instead of walked for ever or twice.
bool CGltfModelConverter::placeNodes(std::vector<SPlacedNode>& placed, std::string& error) const {
    const std::vector<int> roots = findRoots();
    std::vector<bool> visited(gltf.nodes.size(), false);
    std::vector<SPlacedNode> pending;
    // Pushed in reverse because the list is used as a stack: the first root is popped first, and
    // nodes are placed in file order.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        pending.push_back({*root, glm::mat4(1.0f)});
    }
    while (!pending.empty()) {
        const SPlacedNode entry = pending.back();
        pending.pop_back();
        // Roots and children are pushed unchecked, so this test has to come before the first use
        // of the index.
        if (!isIndexOf(entry.node, gltf.nodes)) {
            error = fail("refers to node " + std::to_string(entry.node) + ", which does not exist");
            return false;
        }
        if (visited[static_cast<std::size_t>(entry.node)]) {
            error = fail("has a node cycle or a node with two parents at node " + std::to_string(entry.node));
            return false;
        }
        visited[static_cast<std::size_t>(entry.node)] = true;
        const tinygltf::Node& node = gltf.nodes[static_cast<std::size_t>(entry.node)];
        // The parent's transform stands on the left, so a vertex is moved by the node's own
        // transform first and then by its ancestors'.
        const glm::mat4 transform = entry.transform * localTransform(node);
        placed.push_back({entry.node, transform});
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            pending.push_back({*child, transform});
        }
    }
    return true;
}

// Fills the mesh in the model's own space and leaves error without the file name, which
// addPrimitive adds.
bool CGltfModelConverter::readPrimitiveMesh(const tinygltf::Primitive& primitive, SMeshData& mesh,
                                            std::string& error) const {
    const CGltfAccessorReader reader(gltf);
    // Gives -1 for an attribute the primitive lacks, which the tests below read as absent.
    const auto attribute = [&](const char* name) {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    };
    if (attribute("POSITION") < 0) {
        error = "has a primitive without positions";
        return false;
    }
    if (!reader.readFloats(attribute("POSITION"), 3, mesh.positions, error)) {
        return false;
    }
    const std::size_t vertexCount = mesh.positions.size() / 3;
    if (attribute("NORMAL") >= 0 && !reader.readFloats(attribute("NORMAL"), 3, mesh.normals, error)) {
        return false;
    }
    if (attribute("TEXCOORD_0") >= 0 && !reader.readFloats(attribute("TEXCOORD_0"), 2, mesh.texCoords, error)) {
        return false;
    }
    // Empty normals or texture coordinates mean the attribute is absent. With 4 vertices, normals
    // must hold 12 floats and texture coordinates 8, or later per-vertex access would run past the
    // shorter array.
    if ((!mesh.normals.empty() && mesh.normals.size() != 3 * vertexCount) ||
        (!mesh.texCoords.empty() && mesh.texCoords.size() != 2 * vertexCount)) {
        error = "has a primitive whose attributes differ in vertex count";
        return false;
    }
    if (primitive.indices >= 0) {
        if (!reader.readIndices(primitive.indices, mesh.indices, error)) {
            return false;
        }
    } else {
        // A primitive without indices uses its vertices in order, so it gets 0, 1, 2 and so on,
        // and the steps below need no second path.
        mesh.indices.resize(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            mesh.indices[i] = static_cast<std::uint32_t>(i);
        }
    }
    // Checked before toListIndices and the normals use the indices, as nothing later in this class
    // tests them against the vertex count.
    for (const std::uint32_t index : mesh.indices) {
        if (index >= vertexCount) {
            error = "has index " + std::to_string(index) + " outside its " + std::to_string(vertexCount) + " vertices";
            return false;
        }
    }
    if (!toListIndices(primitive.mode, mesh.indices, mesh.primitiveType)) {
        error = "has a primitive of unknown mode " + std::to_string(primitive.mode);
        return false;
    }
    return true;
}

bool CGltfModelConverter::addPrimitive(const tinygltf::Primitive& primitive, const glm::mat4& transform,
                                       SModelData& model, std::string& error) const {
    SModelPart part;
    if (!readPrimitiveMesh(primitive, part.mesh, error)) {
        error = fail(error);
        return false;
    }
    // A primitive without indices to draw is skipped, not refused; convert reports the file only
    // when no part at all is left.
    if (part.mesh.indices.empty()) {
        return true;
    }
    // Finiteness is tested after the transform, so this also catches finite positions that a
    // node's large scale pushes beyond float's range.
    transformMesh(transform, part.mesh);
    if (!allFinite(part.mesh.positions)) {
        error = fail("has a position that is not a finite number");
        return false;
    }
    // glTF asks for flat normals where a primitive gives none.
    addCreaseNormals(part.mesh, 0.0f, {});
    if (primitive.material >= 0 && !isIndexOf(primitive.material, gltf.materials)) {
        error = fail("refers to material " + std::to_string(primitive.material) + ", which does not exist");
        return false;
    }
    // A material of -1, none given, passes the test above and is kept as it is.
    part.material = primitive.material;
    model.parts.push_back(std::move(part));
    return true;
}

// Follows texture to image and returns the image's index in model.images, or -1 for none. A
// material that names no texture gives -1 silently; a reference that leads nowhere also adds a
// warning, and the model still loads.
int CGltfModelConverter::imageOfTexture(int texture, const char* use, SModelData& model) const {
    if (texture < 0) {
        return -1;
    }
    if (isIndexOf(texture, gltf.textures) &&
        isIndexOf(gltf.textures[static_cast<std::size_t>(texture)].source, model.images)) {
        return gltf.textures[static_cast<std::size_t>(texture)].source;
    }
    model.warnings.push_back("The model file " + file + " gives its " + use + " texture " + std::to_string(texture) +
                             " no image that can be read; it is left out.");
    return -1;
}

SModelMaterial CGltfModelConverter::convertMaterial(const tinygltf::Material& material, SModelData& model) const {
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    SModelMaterial converted;
    converted.baseColor = toVec4(pbr.baseColorFactor, glm::vec4(1.0f));
    converted.baseColorImage = imageOfTexture(pbr.baseColorTexture.index, "base colour", model);
    converted.normalImage = imageOfTexture(material.normalTexture.index, "normal", model);
    converted.emissive = toVec3(material.emissiveFactor, glm::vec3(0.0f));
    converted.emissiveImage = imageOfTexture(material.emissiveTexture.index, "emissive", model);
    converted.specular = specularOf(pbr.metallicFactor, pbr.roughnessFactor);
    // Blending is drawn as a mask: the renderers have no sorted transparent pass.
    converted.alphaMask = material.alphaMode == "MASK" || material.alphaMode == "BLEND";
    // The file's cutoff counts only for MASK. BLEND gets 0.5, so its half-transparent texels are
    // either drawn or dropped; for other modes alphaMask is false and the value is a filler.
    converted.alphaCutoff = material.alphaMode == "MASK" ? static_cast<float>(material.alphaCutoff) : 0.5f;
    return converted;
}
