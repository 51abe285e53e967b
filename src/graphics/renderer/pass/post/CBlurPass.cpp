#include "graphics/renderer/pass/post/CBlurPass.h"

#include "graphics/renderer/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kVerticalProgramFile = "data/shader/post/gauss_blur_vertical_pass.ini";
const char* const kHorizontalProgramFile = "data/shader/post/gauss_blur_horizontal_pass.ini";
const SPassNames kVerticalNames{"CDeferredRenderer::gaussBlurVerticalPass",
                                "Shader program for vertical gauss blur pass could not be retrieved.",
                                "Mesh object for vertical gauss blur pass could not be retrieved."};
const SPassNames kHorizontalNames{"CDeferredRenderer::gaussBlurHorizontalPass",
                                  "Shader program for horizontal gauss blur pass could not be retrieved.",
                                  "Mesh object for horizontal gauss blur pass could not be retrieved."};
constexpr float kBlurStrength = 3.0f;
constexpr unsigned kReduction = 4;

glm::uvec2 blurSize(const SFrameContext& frame) {
    return glm::max(glm::uvec2(frame.width, frame.height) / kReduction, glm::uvec2(1));
}

// Narrows a full-screen pass, once its target is bound, to the blur's size.
void drawAtBlurSize(CShaderProgram& program, const SFrameContext& frame) {
    const glm::uvec2 size = blurSize(frame);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    program.setUniform(sc::kScreenWidth, static_cast<float>(size.x));
    program.setUniform(sc::kScreenHeight, static_cast<float>(size.y));
}

} // namespace

CBlurPass::CBlurPass() : vertical(kVerticalNames), horizontal(kHorizontalNames) {}

bool CBlurPass::initHorizontal(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initGaussBlurHorizontalPass";
    return horizontal.loadFullScreen(resourceManager, kHorizontalProgramFile, function);
}

bool CBlurPass::initVertical(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initGaussBlurVerticalPass";
    return vertical.loadFullScreen(resourceManager, kVerticalProgramFile, function);
}

glm::vec2 CBlurPass::region(const SFrameContext& frame) {
    return glm::vec2(blurSize(frame)) / glm::vec2(frame.width, frame.height);
}

const CTexture& CBlurPass::run(const SFrameContext& frame, const CTexture& image, const SOutputs& outputs) {
    vertical.runFullScreen(frame, outputs.blurredVertically.buffer, {{sc::kSceneTexture, &image}},
                           [&](CShaderProgram& program) {
                               drawAtBlurSize(program, frame);
                               program.setUniform(sc::kSourceRegion, glm::vec2(1.0f));
                               program.setUniform(sc::kBlurStrength, kBlurStrength);
                           });
    horizontal.runFullScreen(frame, outputs.blurred.buffer,
                             {{sc::kSceneTexture, &outputs.blurredVertically.image}, {sc::kBlurAmountTexture, &image}},
                             [&](CShaderProgram& program) {
                                 drawAtBlurSize(program, frame);
                                 program.setUniform(sc::kSourceRegion, region(frame));
                                 program.setUniform(sc::kBlurStrength, kBlurStrength);
                             });
    return outputs.blurred.image;
}
