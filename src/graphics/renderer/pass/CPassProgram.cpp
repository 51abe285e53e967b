#include "graphics/renderer/pass/CPassProgram.h"

#include "debug/CLogger.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/ARenderer.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/CTexture.h"
#include "graphics/resource/IGraphicsResourceManager.h"
#include "resource/core/IResourceManager.h"

bool CPassProgram::loadProgram(IResourceManager* resourceManager, const char* file, const char* function) {
    return PassSetup::loadProgram(resourceManager, file, function, programId);
}

bool CPassProgram::loadScreenQuad(IResourceManager* resourceManager, const char* function) {
    return PassSetup::loadScreenQuad(resourceManager, function, meshId);
}

bool CPassProgram::loadMesh(IResourceManager* resourceManager, const char* file) {
    meshId = resourceManager->loadMesh(file);
    return meshId != kInvalidResourceId;
}

bool CPassProgram::find(IGraphicsResourceManager& resources) {
    program = resources.getShaderProgram(programId);
    if (program == nullptr) {
        LOG_ERROR(names.function, "%s", names.programMessage);
        return false;
    }
    mesh = resources.getMesh(meshId);
    if (mesh == nullptr) {
        LOG_ERROR(names.function, "%s", names.meshMessage);
        return false;
    }
    return true;
}

CShaderProgram& CPassProgram::begin(const SFrameContext& frame, const SPassState& state, const CFrameBuffer& target,
                                    TextureInputs inputs) const {
    target.bind();
    CRenderState::apply(state);
    program->activate();
    GLint unit = 0;
    for (const STextureInput& input : inputs) {
        input.texture->setActive(static_cast<GLuint>(unit));
        program->setUniform(input.sampler, unit);
        ++unit;
    }
    program->setUniform(ShaderConstants::kScreenWidth, static_cast<float>(frame.width));
    program->setUniform(ShaderConstants::kScreenHeight, static_cast<float>(frame.height));
    return *program;
}

void CPassProgram::drawMesh() const {
    ARenderer::drawMesh(mesh);
}

void CPassProgram::reportGLError() const {
    PassSetup::reportGLError(names.function);
}
