#include "graphics/renderer/pass/CIlluminationPass.h"

#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/PassSetup.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/deferred/illumination_pass.ini";
const SPassNames kNames{"CDeferredRenderer::illuminationPass",
                        "Shader program for illumination pass could not be retrieved.",
                        "Mesh object for illumination pass could not be retrieved."};

} // namespace

CIlluminationPass::CIlluminationPass() : quad(kNames) {}

bool CIlluminationPass::init(IResourceManager* resourceManager, CRenderTargets& targets) {
    const char* function = "CDeferredRenderer::initIlluminationPass";
    return !PassSetup::reportGLError(function) && quad.loadProgram(resourceManager, kProgramFile, function) &&
           !PassSetup::reportGLError(function) && quad.loadScreenQuad(resourceManager, function) &&
           !PassSetup::reportGLError(function) && targets.initLitImage(function);
}

const CTexture& CIlluminationPass::run(const SFrameContext& frame, const SInputs& inputs, const SRenderTarget& lit) {
    quad.runFullScreen(frame, lit.buffer,
                       {{sc::kLightTexture, &inputs.light},
                        {sc::kDiffuseGlowTexture, &inputs.diffuseGlow},
                        {sc::kDepthTexture, &inputs.depth}},
                       [](CShaderProgram&) {});
    return lit.image;
}
