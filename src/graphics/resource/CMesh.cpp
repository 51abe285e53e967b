#include "graphics/resource/CMesh.h"

#include "debug/CLogger.h"
#include "graphics/resource/GLError.h"

#include <algorithm>
#include <cmath>

namespace {

enum AttributeIndex : GLuint { PositionAttribute = 0, NormalAttribute = 1, TexCoordAttribute = 2 };

void setFloatAttribute(GLuint index, GLint components) {
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(index);
}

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
    if (positions.empty() || primitiveType == EPrimitiveType::Unknown) {
        return false;
    }
    positionBuffer = std::make_unique<CVertexBuffer>(positions, GL_STATIC_DRAW);
    if (!indices.empty()) {
        indexBuffer = std::make_unique<CIndexBuffer>(indices, GL_STATIC_DRAW);
    }
    if (!normals.empty()) {
        normalBuffer = std::make_unique<CVertexBuffer>(normals, GL_STATIC_DRAW);
    }
    if (!texCoords.empty()) {
        texCoordBuffer = std::make_unique<CVertexBuffer>(texCoords, GL_STATIC_DRAW);
    }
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
    default:
        LOG_ERROR("CMesh::toGLPrimitive", "Invalid or unknown primitive type, default triangle type used.");
        return GL_TRIANGLES;
    }
}
