#include "graphics/renderer/pass/CGeometryPass.h"

#include "debug/CLogger.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/IGraphicsResourceManager.h"

namespace {

const char* const kProgramFile = "data/shader/deferred/geometry_pass.ini";
const char* const kFunction = "CDeferredRenderer::geometryPass";

SPassState geometryState() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kState = geometryState();
const CObjectAdmission::SPolicy kAdmission{kFunction, false, true};

} // namespace

bool CGeometryPass::init(IResourceManager* resourceManager, CRenderTargets& targets) {
    const char* function = "CDeferredRenderer::initGeometryPass";
    return PassSetup::loadProgram(resourceManager, kProgramFile, function, programId) &&
           targets.initGeometryBuffer(function);
}

void CGeometryPass::run(const SFrameContext& frame, const CFrameBuffer& gBuffer) {
    gBuffer.bind();
    CRenderState::apply(kState);
    const GLfloat diffuseGlowClear[] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat normalSpecularClear[] = {0.5f, 0.5f, 1.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, diffuseGlowClear);
    glClearBufferfv(GL_COLOR, 1, normalSpecularClear);
    glClear(GL_DEPTH_BUFFER_BIT);

    CShaderProgram* program = frame.resources.getShaderProgram(programId);
    if (program == nullptr) {
        LOG_ERROR(kFunction, "Shader program for geometry pass could not be retrieved.");
        return;
    }
    program->setUniform(ShaderConstants::kView, frame.camera.view);
    program->setUniform(ShaderConstants::kProjection, frame.camera.projection);
    drawer.beginPass();
    culling.begin(frame);
    for (const SFrameObject& object : frame.scene.getObjects()) {
        if (admission.admit(object, kAdmission) && culling.isInView(object)) {
            drawer.draw(object.caster, *program, frame.resources);
        }
    }
    PassSetup::reportGLError(kFunction);
}
