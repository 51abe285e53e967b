#pragma once

#include "base/ResourceTypes.h"
#include "graphics/gl/CIndexBuffer.h"
#include "graphics/gl/CVertexArray.h"
#include "graphics/gl/CVertexBuffer.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

// Mesh data on the GPU with the fixed attribute layout: 0 position, 1 normal, 2 texture coordinate.
class CMesh {
public:
    CMesh(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
          const std::vector<float>& normals, const std::vector<float>& texCoords, EPrimitiveType primitiveType);
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // Empty optional arrays keep the buffers of an earlier init; positions and vertex array are always rebuilt.
    bool init(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices,
              const std::vector<float>& normals, const std::vector<float>& texCoords, EPrimitiveType primitiveType);

    const CVertexBuffer* getPositionBuffer() const { return positionBuffer.get(); }
    const CIndexBuffer* getIndexBuffer() const { return indexBuffer.get(); }
    const CVertexArray* getVertexArray() const { return vertexArray.get(); }
    bool hasIndexBuffer() const { return indexBuffer != nullptr; }
    EPrimitiveType getPrimitiveType() const { return primitiveType; }
    // The largest distance of a vertex from the mesh's origin: a sphere about the origin that holds the mesh.
    float getBoundingRadius() const { return boundingRadius; }

    static GLenum toGLPrimitive(EPrimitiveType primitiveType);

private:
    void setUpAttributes() const;

    // Declared in this order so that the vertex array goes first and the position buffer last.
    std::unique_ptr<CVertexBuffer> positionBuffer;
    std::unique_ptr<CIndexBuffer> indexBuffer;
    std::unique_ptr<CVertexBuffer> normalBuffer;
    std::unique_ptr<CVertexBuffer> texCoordBuffer;
    std::unique_ptr<CVertexArray> vertexArray;
    EPrimitiveType primitiveType = EPrimitiveType::Unknown;
    float boundingRadius = 0.0f;
};
