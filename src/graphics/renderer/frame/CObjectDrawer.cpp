/*
 * Draws one object at a time: its position, rotation and scale become matrices in the program's
 * uniforms, then its material's textures are bound and its mesh is drawn.
 */
#include "graphics/renderer/frame/CObjectDrawer.h"

#include "graphics/renderer/base/ARenderer.h"
#include "graphics/renderer/frame/SShadowCaster.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

void CObjectDrawer::draw(const SShadowCaster& object, CShaderProgram& program,
                         IGraphicsResourceManager& graphicsResourceManager) {
    transform.setTranslation(object.position);
    transform.setRotation(object.rotation);
    transform.setScale(object.scale);
    program.activate();
    setObjectPlacement(program, transform.getTranslationMatrix(), transform.getRotationMatrix(),
                       transform.getScaleMatrix());
    // The material is dereferenced, so callers must pass only objects that have one.
    materialTextures.bind(program, *object.material, graphicsResourceManager);
    ARenderer::drawMesh(object.mesh);
}

void CObjectDrawer::setObjectPlacement(CShaderProgram& program, const glm::mat4& translation, const glm::mat4& rotation,
                                       const glm::mat4& scale) {
    program.setUniform(ShaderConstants::kTranslation, translation);
    program.setUniform(ShaderConstants::kRotation, rotation);
    program.setUniform(ShaderConstants::kScale, scale);
    // Scale acts first, then rotation, then translation: with scale 2, a quarter turn about z and
    // a shift of 5 along x, (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    program.setUniform(ShaderConstants::kModel, translation * rotation * scale);
}
