#include "graphics/renderer/pass/post/CBloomPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kBrightProgramFile = "data/shader/post/bloom_bright_pass.ini";
const char* const kBlurProgramFile = "data/shader/post/bloom_blur_pass.ini";
const SPassNames kBrightNames{"CBloomPass::run", "Shader program for bloom bright pass could not be retrieved.",
                              "Mesh object for bloom bright pass could not be retrieved."};
const SPassNames kBlurNames{"CBloomPass::run", "Shader program for bloom blur could not be retrieved.",
                            "Mesh object for bloom blur could not be retrieved."};
// Exposed light above 1 is brighter than the screen's white.
constexpr float kThreshold = 1.0f;

glm::vec2 texelOf(const CFrameBuffer& target) {
    return glm::vec2(1.0f) / glm::vec2(target.getWidth(), target.getHeight());
}

} // namespace

CBloomPass::CBloomPass() : bright(kBrightNames), blur(kBlurNames) {}

bool CBloomPass::init(IResourceManager* resourceManager, CRenderTargets& targets) {
    const char* function = "CBloomPass::init";
    return bright.loadFullScreen(resourceManager, kBrightProgramFile, function) &&
           blur.loadFullScreen(resourceManager, kBlurProgramFile, function) && targets.initBloomImages(function);
}

const CTexture& CBloomPass::run(const SFrameContext& frame, const SInputs& inputs, const SOutputs& outputs) {
    bright.drawFullScreen(frame, outputs.bright.buffer,
                          {{sc::kLightTexture, &inputs.light},
                           {sc::kDiffuseGlowTexture, &inputs.diffuseGlow},
                           {sc::kDepthTexture, &inputs.depth}},
                          [&](CShaderProgram& program) {
                              program.setUniform(sc::kExposure, frame.settings.exposure);
                              program.setUniform(sc::kBloomThreshold, kThreshold);
                          });
    const glm::vec2 texel = texelOf(outputs.bright.buffer);
    blur.drawFullScreen(frame, outputs.blurredVertically.buffer, {{sc::kSceneTexture, &outputs.bright.image}},
                        [&](CShaderProgram& program) { program.setUniform(sc::kBlurStep, glm::vec2(0.0f, texel.y)); });
    blur.drawFullScreen(frame, outputs.bloom.buffer, {{sc::kSceneTexture, &outputs.blurredVertically.image}},
                        [&](CShaderProgram& program) { program.setUniform(sc::kBlurStep, glm::vec2(texel.x, 0.0f)); });
    // One check for the pass, under the name its steps share.
    blur.reportGLError();
    return outputs.bloom.image;
}
