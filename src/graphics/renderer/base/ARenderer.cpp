/*
 * Issues one GL draw call for a mesh, indexed when the mesh has an index buffer and otherwise
 * straight from its positions, and leaves no vertex array bound afterwards.
 */
#include "graphics/renderer/base/ARenderer.h"

#include "debug/CLogger.h"
#include "graphics/resource/CMesh.h"

#include <epoxy/gl.h>

void ARenderer::drawMesh(const CMesh* mesh) {
    if (mesh == nullptr || mesh->getVertexArray() == nullptr || mesh->getPositionBuffer() == nullptr) {
        LOG_ERROR("ARenderer::drawMesh", "Mesh cannot be drawn, it is missing or was not initialized.");
        return;
    }
    mesh->getVertexArray()->bind();
    const GLenum mode = CMesh::toGLPrimitive(mesh->getPrimitiveType());
    if (mesh->hasIndexBuffer()) {
        // The mesh's vertex array holds its index buffer.
        glDrawElements(mode, static_cast<GLsizei>(mesh->getIndexBuffer()->getSize()), GL_UNSIGNED_INT, nullptr);
    } else {
        // The position buffer's size is taken as a count of floats, three to a vertex: 36 floats
        // draw 12 vertices.
        glDrawArrays(mode, 0, static_cast<GLsizei>(mesh->getPositionBuffer()->getSize() / 3));
    }
    mesh->getVertexArray()->unbind();
}
