/*
 * Computes a node's local matrix, expands a primitive's indices into a plain list and bakes a
 * transform into a mesh, each in a function that shares no state with the others. They still
 * depend on order: transformMesh takes triangle indices three at a time, so a strip or fan has to
 * go through toListIndices before it.
 */
#include "io/model/GltfGeometry.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <utility>

glm::mat4 localTransform(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        // glTF and glm both store matrices column by column, so the sixteen doubles are taken
        // without a transpose and then narrowed to float.
        glm::dmat4 matrix = glm::make_mat4(node.matrix.data());
        return glm::mat4(matrix);
    }
    // Each step below multiplies on the right, giving translation * rotation * scale: a point is
    // scaled first and moved last. A property that is absent leaves its step out, so a bare node
    // yields the identity.
    glm::mat4 transform(1.0f);
    if (node.translation.size() == 3) {
        transform = glm::translate(transform, glm::vec3(glm::make_vec3(node.translation.data())));
    }
    if (node.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
        // Normalising keeps rounding in the file from adding a scale to the rotation.
        const glm::quat rotation(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        transform *= glm::mat4_cast(glm::normalize(rotation));
    }
    if (node.scale.size() == 3) {
        transform = glm::scale(transform, glm::vec3(glm::make_vec3(node.scale.data())));
    }
    return transform;
}

// Triangle strips and fans, line strips and loops become plain lists, so that one index list serves them all.
bool toListIndices(int mode, std::vector<std::uint32_t>& indices, EPrimitiveType& type) {
    std::vector<std::uint32_t> list;
    const std::size_t n = indices.size();
    switch (mode) {
    case TINYGLTF_MODE_POINTS:
        type = EPrimitiveType::Point;
        return true;
    case TINYGLTF_MODE_LINE:
    case TINYGLTF_MODE_TRIANGLES:
        type = mode == TINYGLTF_MODE_LINE ? EPrimitiveType::Line : EPrimitiveType::Triangle;
        // Drops a trailing incomplete element: 8 triangle indices become 6, and 5 line indices
        // become 4.
        indices.resize(n - n % (mode == TINYGLTF_MODE_LINE ? 2 : 3));
        return true;
    case TINYGLTF_MODE_LINE_STRIP:
    case TINYGLTF_MODE_LINE_LOOP:
        type = EPrimitiveType::Line;
        for (std::size_t i = 1; i < n; ++i) {
            list.insert(list.end(), {indices[i - 1], indices[i]});
        }
        // Indices 0 1 2 give 0-1, 1-2 and the closing 2-0. With two indices the closing segment
        // would only repeat the first one backwards.
        if (mode == TINYGLTF_MODE_LINE_LOOP && n > 2) {
            list.insert(list.end(), {indices[n - 1], indices[0]});
        }
        break;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
        type = EPrimitiveType::Triangle;
        for (std::size_t i = 2; i < n; ++i) {
            // Every other triangle of a strip is wound the other way; swapping keeps all of them facing out.
            const bool odd = i % 2 == 1;
            // Strip 0 1 2 3 gives 0 1 2 and, for i = 3, 1 3 2. Fewer than three indices leave the
            // list empty, which still counts as success.
            list.insert(list.end(), {indices[i - 2], indices[odd ? i : i - 1], indices[odd ? i - 1 : i]});
        }
        break;
    case TINYGLTF_MODE_TRIANGLE_FAN:
        type = EPrimitiveType::Triangle;
        for (std::size_t i = 2; i < n; ++i) {
            list.insert(list.end(), {indices[0], indices[i - 1], indices[i]});
        }
        break;
    default:
        // Neither indices nor type has been changed at this point.
        return false;
    }
    indices = std::move(list);
    return true;
}

void transformMesh(const glm::mat4& transform, SMeshData& mesh) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling; the
    // 3x3 part leaves out the translation, which must not affect directions.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
        const glm::vec4 p = transform * glm::vec4(mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2], 1);
        mesh.positions[i] = p.x;
        mesh.positions[i + 1] = p.y;
        mesh.positions[i + 2] = p.z;
    }
    for (std::size_t i = 0; i + 2 < mesh.normals.size(); i += 3) {
        glm::vec3 n = normalMatrix * glm::vec3(mesh.normals[i], mesh.normals[i + 1], mesh.normals[i + 2]);
        const float length = glm::length(n);
        // A zero normal stays zero, as dividing by its length would give NaN.
        n = length > 0.0f ? n / length : n;
        mesh.normals[i] = n.x;
        mesh.normals[i + 1] = n.y;
        mesh.normals[i + 2] = n.z;
    }
    // A mirroring transform turns every face inside out; swapping two corners turns them back.
    if (mesh.primitiveType == EPrimitiveType::Triangle && glm::determinant(glm::mat3(transform)) < 0.0f) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        }
    }
}

// Rejects NaN as well as both infinities; an empty list passes.
bool allFinite(const std::vector<float>& values) {
    for (const float value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}
