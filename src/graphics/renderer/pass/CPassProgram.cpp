/*
 * Carries one program of a pass, and its mesh if it has one, from loading to drawing. load stores
 * the ids at start-up, find turns them into pointers for the frame, and begin and drawMesh use
 * those pointers without checking them. So each frame needs a successful find first.
 */
#include "graphics/renderer/pass/CPassProgram.h"

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/gl/CTexture.h"
#include "graphics/renderer/base/ARenderer.h"
#include "graphics/renderer/frame/PassSetup.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/IGraphicsResourceManager.h"

bool CPassProgram::load(IResourceManager* resourceManager, const SLogSite& initSite) {
    if (!PassSetup::loadProgram(resourceManager, declaration.file, initSite, programId)) {
        return false;
    }
    // Reached only once the program has loaded; without a mesh file there is nothing more to load
    // and the result is true.
    return declaration.meshFile == nullptr ||
           PassSetup::loadMesh(resourceManager, declaration.meshFile, declaration.meshName, initSite, meshId);
}

bool CPassProgram::find(IGraphicsResourceManager& resources) {
    program = resources.getShaderProgram(programId);
    if (program == nullptr) {
        LOG_ERROR_AT(site, "Shader program for %s could not be retrieved.", declaration.what);
        return false;
    }
    // Here mesh is left as it is, so a program declared without a mesh must not be drawn through
    // drawMesh.
    if (declaration.meshFile == nullptr) {
        return true;
    }
    mesh = resources.getMesh(meshId);
    if (mesh == nullptr) {
        LOG_ERROR_AT(site, "Mesh object for %s could not be retrieved.",
                     declaration.meshUser != nullptr ? declaration.meshUser : declaration.what);
        return false;
    }
    return true;
}

CShaderProgram& CPassProgram::begin(const SFrameContext& frame, const SPassState& state, const CFrameBuffer& target,
                                    TextureInputs inputs) const {
    target.bind();
    CRenderState::apply(state);
    program->activate();
    // The unit follows the order of the inputs: for depth, normals and a shadow cube the samplers
    // get 0, 1 and 2. A pass that binds further textures itself must start after them.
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
    PassSetup::reportGLError(site);
}
