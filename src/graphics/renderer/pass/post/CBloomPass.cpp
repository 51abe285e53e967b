/*
 * Makes the bloom image in three full-screen draws, each into a quarter-size target of its own.
 * The bright draw takes what exceeds the threshold from the light and glow buffers, then one blur
 * program runs twice, along y and then along x. Each draw reads what the one before it wrote, so
 * their order is fixed. Programs, inputs and targets are found by their position in the lists that
 * declare fills.
 */
#include "graphics/renderer/pass/post/CBloomPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

// The values of these three enums are positions in pass.programs, pass.reads and pass.writes:
// kBlur is 1 because the blur program comes second. Change an enum and its list together.
enum EProgram { kBright, kBlur };
enum ERead { kLight, kDiffuseGlow, kDepth };
enum EWrite { kBrightImage, kBlurredVertically, kBloom };

// Quarter size, in linear light above 1.
STargetDeclaration bloomTarget(const char* name, const char* image, const char* failure) {
    // The 16-bit float format keeps values above 1, which a plain 8-bit target would clamp, and
    // linear filtering smooths the small image when it is scaled up.
    return {name, {{image, GL_RGB16F, GL_LINEAR, 4}}, {nullptr, GL_NONE}, GL_NONE, failure};
}

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.name = "bloom";
    pass.sites = {LOG_SITE("CBloomPass::run"), LOG_SITE("CBloomPass::init")};
    pass.programs = {{"data/shader/post/bloom_bright_pass.ini", "bloom bright pass"},
                     {"data/shader/post/bloom_blur_pass.ini", "bloom blur"}};
    pass.creates = {
        bloomTarget("Bloom buffer", "bloomBright", "Failed to create the texture of Bloom buffer."),
        bloomTarget("Vertical bloom buffer", "bloomBlurredVertically",
                    "Failed to create the texture of Vertical bloom buffer."),
        bloomTarget("Blurred bloom buffer", "bloom", "Failed to create the texture of Blurred bloom buffer."),
    };
    pass.reads = {"light", "diffuseGlow", "depth"};
    pass.writes = {"bloomBright", "bloomBlurredVertically", "bloom"};
    pass.switchedOn = [](const SRenderSettings& settings) { return settings.bloom; };
    return pass;
}

// Exposed light above 1 is brighter than the screen's white.
constexpr float kThreshold = 1.0f;

// The size of one pixel in texture coordinates: a 480 by 270 target gives about (0.0021, 0.0037).
glm::vec2 texelOf(const CFrameBuffer& target) {
    return glm::vec2(1.0f) / glm::vec2(target.getWidth(), target.getHeight());
}

} // namespace

CBloomPass::CBloomPass() : AFramePass(declare()) {}

bool CBloomPass::run(const SFrameContext& frame) {
    program(kBright).drawFullScreen(frame, io().target(kBrightImage),
                                    {{sc::kLightTexture, &io().read(kLight)},
                                     {sc::kDiffuseGlowTexture, &io().read(kDiffuseGlow)},
                                     {sc::kDepthTexture, &io().read(kDepth)}},
                                    [&](CShaderProgram& program) {
                                        // The threshold applies to exposed light, so the shader
                                        // needs the exposure next to it.
                                        program.setUniform(sc::kExposure, frame.settings.exposure);
                                        program.setUniform(sc::kBloomThreshold, kThreshold);
                                    });
    // The three targets share one size, so this texel serves both blur steps.
    const glm::vec2 texel = texelOf(io().target(kBrightImage));
    CPassProgram& blur = program(kBlur);
    // A step with x at 0 moves the samples along y only; the last draw swaps the two and so
    // completes the separable blur.
    blur.drawFullScreen(frame, io().target(kBlurredVertically), {{sc::kSceneTexture, &io().written(kBrightImage)}},
                        [&](CShaderProgram& program) { program.setUniform(sc::kBlurStep, glm::vec2(0.0f, texel.y)); });
    const bool drawn = blur.drawFullScreen(
        frame, io().target(kBloom), {{sc::kSceneTexture, &io().written(kBlurredVertically)}},
        [&](CShaderProgram& program) { program.setUniform(sc::kBlurStep, glm::vec2(texel.x, 0.0f)); });
    // One check for the pass, under the name its steps share.
    reportGLError();
    return drawn;
}
