#include "graphics/renderer/pass/CIlluminationPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/renderer/pass/post/CBloomPass.h"
#include "graphics/resource/CShaderProgram.h"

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
    // Without bloom its sampler still needs a texture; the program does not read it then.
    const CTexture& bloom = inputs.bloom != nullptr ? *inputs.bloom : inputs.light;
    quad.runFullScreen(frame, lit.buffer,
                       {{sc::kLightTexture, &inputs.light},
                        {sc::kDiffuseGlowTexture, &inputs.diffuseGlow},
                        {sc::kDepthTexture, &inputs.depth},
                        {sc::kBloomTexture, &bloom}},
                       [&](CShaderProgram& program) {
                           program.setUniform(sc::kExposure, frame.settings.exposure);
                           program.setUniform(sc::kBloomStrength,
                                              inputs.bloom != nullptr ? CBloomPass::kStrength : 0.0f);
                       });
    return lit.image;
}
