/*
 * Turns arrays of vertex data into GPU buffers and records their layout in a vertex array. init
 * uploads the arrays, computes normals for a triangle mesh that has none, stores the bounding
 * radius and then has setUpAttributes record the buffers while the new vertex array is bound. The
 * normal, range and radius helpers work on the CPU arrays alone, while setFloatAttribute depends
 * on the buffer bound at that moment. Building a mesh needs a current GL context.
 */
#include "graphics/resource/CMesh.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

enum AttributeIndex : GLuint { PositionAttribute = 0, NormalAttribute = 1, TexCoordAttribute = 2 };

using SPosition = std::array<float, 3>;

SPosition positionAt(const std::vector<float>& positions, std::size_t vertex) {
    return {positions[vertex * 3], positions[vertex * 3 + 1], positions[vertex * 3 + 2]};
}

glm::vec3 toVector(const SPosition& position) {
    return {position[0], position[1], position[2]};
}

// Smooth vertex normals from the faces: each triangle adds its area-weighted normal to the vertices at its
// corners, welded by position so that faces meeting at a seam of texture coordinates still share their normal.
std::vector<float> smoothNormals(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices) {
    const std::size_t vertexCount = positions.size() / 3;
    // Without indices the vertices are taken in order, three to a triangle: 6 vertices give
    // corners 0 to 5 and so two faces.
    const std::size_t cornerCount = indices.empty() ? vertexCount : indices.size();
    const auto vertexAt = [&](std::size_t corner) -> std::size_t { return indices.empty() ? corner : indices[corner]; };
    std::map<SPosition, glm::vec3> accumulated;
    // The bound keeps an incomplete last triangle out: with 7 corners the loop runs for 0 and 3,
    // and corner 6 is left over.
    for (std::size_t corner = 0; corner + 2 < cornerCount; corner += 3) {
        const SPosition a = positionAt(positions, vertexAt(corner));
        const SPosition b = positionAt(positions, vertexAt(corner + 1));
        const SPosition c = positionAt(positions, vertexAt(corner + 2));
        // The length of the cross product is twice the triangle's area, so it must stay
        // unnormalized for the weighting to work. The winding sets its direction: (0,0,0),
        // (1,0,0), (0,1,0) gives (0,0,1).
        const glm::vec3 faceNormal = glm::cross(toVector(b) - toVector(a), toVector(c) - toVector(a));
        for (const SPosition& position : {a, b, c}) {
            accumulated[position] += faceNormal;
        }
    }
    std::vector<float> normals;
    normals.reserve(positions.size());
    for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
        const glm::vec3 sum = accumulated[positionAt(positions, vertex)];
        const float length = glm::length(sum);
        // A zero sum, as from degenerate triangles or faces that cancel out, has no direction, and
        // dividing by its length would give NaN; such a vertex points straight up instead.
        const glm::vec3 normal = length > 0.0f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
        normals.insert(normals.end(), {normal.x, normal.y, normal.z});
    }
    return normals;
}

// Guards smoothNormals, which reads positions by index without a bounds check. With 4 vertices,
// index 3 passes and 4 fails; an empty list passes.
bool indicesInRange(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
    for (const std::uint32_t index : indices) {
        if (index >= vertexCount) {
            return false;
        }
    }
    return true;
}

// Stride 0 means tightly packed, and the null pointer means offset 0 in the bound vertex buffer,
// so that buffer must be bound before the call.
void setFloatAttribute(GLuint index, GLint components) {
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(index);
}

// Compares squared lengths and takes a single root at the end: (3,4,0) and (1,0,0) give 25 and 1,
// hence a radius of 5.
float farthestVertexDistance(const std::vector<float>& positions) {
    float farthestSquared = 0.0f;
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        const float squared =
            positions[i] * positions[i] + positions[i + 1] * positions[i + 1] + positions[i + 2] * positions[i + 2];
        farthestSquared = std::max(farthestSquared, squared);
    }
    return std::sqrt(farthestSquared);
}

} // namespace

CMesh::CMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
             const std::vector<float>& normals, const std::vector<float>& texCoords, EPrimitiveType primitiveType) {
    init(positions, indices, normals, texCoords, primitiveType);
}

bool CMesh::init(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
                 const std::vector<float>& normals, const std::vector<float>& texCoords, EPrimitiveType primitiveType) {
    // Refused before any member is touched, so what an earlier init built stays as it was.
    if (positions.empty() || primitiveType == EPrimitiveType::Unknown) {
        return false;
    }
    positionBuffer = std::make_unique<CVertexBuffer>(positions, GL_STATIC_DRAW);
    if (!indices.empty()) {
        indexBuffer = std::make_unique<CIndexBuffer>(indices, GL_STATIC_DRAW);
    }
    if (!normals.empty()) {
        normalBuffer = std::make_unique<CVertexBuffer>(normals, GL_STATIC_DRAW);
    } else if (!normalBuffer && primitiveType == EPrimitiveType::Triangle &&
               indicesInRange(indices, positions.size() / 3)) {
        // Without normals every light would see the surface edge-on; lit smoothly is what such a mesh means.
        LOG_DEBUG("CMesh::init", "Mesh has no normals, smooth normals computed from its faces.");
        normalBuffer = std::make_unique<CVertexBuffer>(smoothNormals(positions, indices), GL_STATIC_DRAW);
    }
    if (!texCoords.empty()) {
        texCoordBuffer = std::make_unique<CVertexBuffer>(texCoords, GL_STATIC_DRAW);
    }
    // A fresh vertex array has no attribute enabled, so it ends up describing just the buffers
    // held now.
    vertexArray = std::make_unique<CVertexArray>();
    this->primitiveType = primitiveType;
    boundingRadius = farthestVertexDistance(positions);

    if (!positionBuffer->isValid()) {
        return false;
    }
    vertexArray->bind();
    setUpAttributes();
    vertexArray->unbind();

    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CMesh::init", "GL Error: %s", error.c_str());
    }
    return true;
}

void CMesh::setUpAttributes() const {
    positionBuffer->bind();
    setFloatAttribute(PositionAttribute, 3);
    if (normalBuffer) {
        normalBuffer->bind();
        setFloatAttribute(NormalAttribute, 3);
    }
    if (texCoordBuffer) {
        texCoordBuffer->bind();
        setFloatAttribute(TexCoordAttribute, 2);
    }
    // Each attribute has already captured its buffer, so this unbinding does not detach it. The
    // index buffer differs: its binding is itself vertex array state and must still be in place
    // when the array is unbound.
    positionBuffer->unbind();
    // Recorded in the vertex array, so drawing needs no binding of its own.
    if (indexBuffer) {
        indexBuffer->bind();
    }
}

GLenum CMesh::toGLPrimitive(EPrimitiveType primitiveType) {
    switch (primitiveType) {
    case EPrimitiveType::Point:
        return GL_POINTS;
    case EPrimitiveType::Line:
        return GL_LINES;
    case EPrimitiveType::Triangle:
        return GL_TRIANGLES;
    // Also taken for Unknown, the type a mesh has until an init gets past its first check.
    default:
        LOG_ERROR("CMesh::toGLPrimitive", "Invalid or unknown primitive type, default triangle type used.");
        return GL_TRIANGLES;
    }
}
