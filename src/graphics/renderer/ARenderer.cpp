/*
 * Holds the steps for drawing one scene object. placeSceneObject reads its ids and puts its
 * placement into the transform cache, setObjectPlacement hands the matrices to a shader program,
 * and drawMesh issues the draw call. A CProfiledPass reports the start and end of a pass to the
 * profiler, if there is one.
 */
#include "graphics/renderer/ARenderer.h"

#include "debug/CLogger.h"
#include "graphics/renderer/CTransformCache.h"
#include "graphics/renderer/IPassProfiler.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/resource/CMesh.h"
#include "graphics/resource/CShaderProgram.h"
#include "scene/IScene.h"

#include <epoxy/gl.h>

void ARenderer::drawMesh(const CMesh* mesh) const {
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
        // The position buffer counts floats, three to a vertex: a size of 36 draws 12 vertices.
        glDrawArrays(mode, 0, static_cast<GLsizei>(mesh->getPositionBuffer()->getSize() / 3));
    }
    mesh->getVertexArray()->unbind();
}

ARenderer::CProfiledPass::CProfiledPass(IPassProfiler* profiler, const char* name) : profiler(profiler) {
    if (profiler != nullptr) {
        profiler->beginPass(name);
    }
}

// Runs on every way out of the scope, early returns included, so that each beginPass gets its
// endPass.
ARenderer::CProfiledPass::~CProfiledPass() {
    if (profiler != nullptr) {
        profiler->endPass();
    }
}

bool ARenderer::placeSceneObject(const IScene& scene, std::int64_t index, CTransformCache& transforms, ResourceId& mesh,
                                 ResourceId& material) {
    // Reset first, so that ids from the previous object do not linger when the scene writes none.
    mesh = kInvalidResourceId;
    material = kInvalidResourceId;
    glm::vec3 position(0.0f);
    glm::vec3 rotation(0.0f);
    glm::vec3 scale(0.0f);
    // The cache is touched only after the lookup succeeds; on failure it still holds the earlier
    // placement.
    if (!scene.getSceneObject(index, mesh, material, position, rotation, scale)) {
        return false;
    }
    transforms.setTranslation(position);
    transforms.setRotation(rotation);
    transforms.setScale(scale);
    return true;
}

void ARenderer::setObjectPlacement(CShaderProgram& program, const glm::mat4& translation, const glm::mat4& rotation,
                                   const glm::mat4& scale) {
    program.setUniform(ShaderConstants::kTranslation, translation);
    program.setUniform(ShaderConstants::kRotation, rotation);
    program.setUniform(ShaderConstants::kScale, scale);
    // The product acts from right to left: scale, then rotation, then translation. With scale 2,
    // no rotation and translation (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    program.setUniform(ShaderConstants::kModel, translation * rotation * scale);
}
