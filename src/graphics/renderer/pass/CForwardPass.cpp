/*
 * Draws the scene's objects lit and shaded in one pass into the caller's target. init must load
 * the default program before run can fall back on it. For each frame, run binds and clears the
 * target, then takes each object through admission, choice of program and view culling before the
 * drawer gets it. An object that fails one of these steps is skipped and the loop goes on.
 */
#include "graphics/renderer/pass/CForwardPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/PassSetup.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CMaterial.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/IGraphicsResourceManager.h"
#include "resource/core/IResourceManager.h"

namespace {

const char* const kDefaultProgramFile = "data/shader/forward_test_0.ini";

} // namespace

// A null manager ends like a failed load: the id is -1, an error is logged and false comes back.
bool CForwardPass::init(IResourceManager* resourceManager) {
    defaultProgramId = resourceManager != nullptr ? resourceManager->loadShader(kDefaultProgramFile) : -1;
    if (defaultProgramId == -1) {
        LOG_ERROR_AT(initSite, "Failed to initialize the default shader from file %s.", kDefaultProgramFile);
        return false;
    }
    return true;
}

void CForwardPass::run(const SFrameContext& frame, const CFrameBuffer& target) {
    CShaderProgram* defaultProgram = frame.resources.getShaderProgram(defaultProgramId);
    target.bind();
    // The state has to come before glClear, which uses the clear colour and obeys the write masks
    // in force at that moment.
    CRenderState::apply(state());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (defaultProgram != nullptr) {
        setCamera(*defaultProgram, frame);
    }
    drawer.beginPass();
    culling.begin(frame);
    for (const SFrameObject& object : frame.scene.getObjects()) {
        if (!admission.admit(object, admissionPolicy)) {
            continue;
        }
        CShaderProgram* program = programFor(*object.caster.material, defaultProgram);
        if (program == nullptr) {
            if (admission.isNew(admissionPolicy.site.function, "program", object.caster.index)) {
                LOG_ERROR_AT(admissionPolicy.site, "Scene object skipped: the default shader program is missing.");
            }
            continue;
        }
        if (!culling.isInView(object)) {
            continue;
        }
        // The default program already has the camera from before the loop. With 100 drawn objects,
        // 3 of them flagged as having their own shader, setCamera runs 4 times in the frame.
        if (object.customShader) {
            setCamera(*program, frame);
        }
        drawer.draw(object.caster, *program, frame.resources);
    }
    PassSetup::reportGLError(admissionPolicy.site);
}

void CForwardPass::setCamera(CShaderProgram& program, const SFrameContext& frame) {
    program.setUniform(ShaderConstants::kView, frame.camera.view);
    program.setUniform(ShaderConstants::kProjection, frame.camera.projection);
    program.setUniform(ShaderConstants::kExposure, frame.settings.exposure);
}

// A material that reports its own shader but returns null for it does not fall back to the
// default: run logs and skips the object.
CShaderProgram* CForwardPass::programFor(const CMaterial& material, CShaderProgram* defaultProgram) const {
    return material.hasCustomShader() ? material.getCustomShader() : defaultProgram;
}

const SPassState& CForwardPass::state() {
    static const SPassState forward = [] {
        SPassState state;
        state.depthTest = true;
        state.clearColor = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
        return state;
    }();
    return forward;
}
