/*
 * Runs one half of a two-step blur, chosen when the pass is constructed, inside a reduced corner
 * of a window-sized target. The vertical pass turns "image" into "blurredVertically", and the
 * horizontal pass turns that into "blurred", so the vertical one has to run first. Both take their
 * size from blurSize, and region tells readers how much of the texture that size covers. Writer
 * and readers must agree on it, or stale pixels outside the corner would be sampled.
 */
#include "graphics/renderer/pass/post/CBlurPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

constexpr float kBlurStrength = 3.0f;
// Divides the width and the height, not the number of pixels.
constexpr unsigned kReduction = 4;

// Both directions read the image: its alpha, from the fog pass, tells how blurred each pixel is.
enum ERead { kImage, kBlurAmount };

// One function declares both halves, so that the name one writes and the other reads stay side by
// side, and both are switched on by the same setting.
SPassDeclaration declare(CBlurPass::EDirection direction, const SPassSites& sites) {
    const bool vertical = direction == CBlurPass::EDirection::Vertical;
    SPassDeclaration pass;
    pass.name = "post-processing";
    pass.sites = sites;
    if (vertical) {
        pass.programs = {{"data/shader/post/gauss_blur_vertical_pass.ini", "vertical gauss blur pass"}};
        pass.creates = {{"Post process buffer 3",
                         {{"blurredVertically", GL_RGBA}},
                         {nullptr, GL_NONE},
                         GL_NONE,
                         "Failed to initialize post process pass texture 3."}};
        // The vertical pass has this single input, so kBlurAmount must not be used with it: colour
        // and blur amount come from the same texture.
        pass.reads = {"image"};
        pass.writes = {"blurredVertically"};
    } else {
        pass.programs = {{"data/shader/post/gauss_blur_horizontal_pass.ini", "horizontal gauss blur pass"}};
        // Alpha carries near coverage; made at a reduced size and scaled up when it is read.
        pass.creates = {{"Post process buffer 2",
                         {{"blurred", GL_RGBA, GL_LINEAR}},
                         {nullptr, GL_NONE},
                         GL_NONE,
                         "Failed to initialize post process pass texture 2."}};
        // Position 0 is now the half-blurred image, although the enum calls it kImage. The
        // original image comes second, for the blur amount in its alpha.
        pass.reads = {"blurredVertically", "image"};
        pass.writes = {"blurred"};
    }
    pass.switchedOn = [](const SRenderSettings& settings) { return settings.depthOfField; };
    return pass;
}

// The division rounds down and the lower limit keeps at least one pixel: a 1366 by 768 window
// gives 341 by 192, and a 3 by 3 window gives 1 by 1 instead of nothing.
glm::uvec2 blurSize(const SFrameContext& frame) {
    return glm::max(glm::uvec2(frame.width, frame.height) / kReduction, glm::uvec2(1));
}

// Narrows a full-screen pass, once its target is bound, to the blur's size.
void drawAtBlurSize(CShaderProgram& program, const SFrameContext& frame) {
    // Viewport and uniforms take the same reduced size, so that the shader's idea of the screen
    // matches the area really drawn.
    const glm::uvec2 size = blurSize(frame);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    program.setUniform(sc::kScreenWidth, static_cast<float>(size.x));
    program.setUniform(sc::kScreenHeight, static_cast<float>(size.y));
}

} // namespace

CBlurPass::CBlurPass(EDirection direction, const SPassSites& sites)
    : AFramePass(declare(direction, sites)), direction(direction) {}

// Divides the rounded size by the window's instead of returning a fixed quarter: at 1366 wide the
// x part is 341 / 1366, about 0.2496, which ends exactly at the last blurred column.
glm::vec2 CBlurPass::region(const SFrameContext& frame) {
    return glm::vec2(blurSize(frame)) / glm::vec2(frame.width, frame.height);
}

bool CBlurPass::run(const SFrameContext& frame) {
    if (direction == EDirection::Vertical) {
        return program(0).runFullScreen(frame, io().target(0), {{sc::kSceneTexture, &io().read(kImage)}},
                                        [&](CShaderProgram& program) {
                                            drawAtBlurSize(program, frame);
                                            // The image fills its whole texture, so the source is
                                            // read at full extent.
                                            program.setUniform(sc::kSourceRegion, glm::vec2(1.0f));
                                            program.setUniform(sc::kBlurStrength, kBlurStrength);
                                        });
    }
    return program(0).runFullScreen(
        frame, io().target(0),
        {{sc::kSceneTexture, &io().read(kImage)}, {sc::kBlurAmountTexture, &io().read(kBlurAmount)}},
        [&](CShaderProgram& program) {
            drawAtBlurSize(program, frame);
            // The vertical result fills only the corner, so the reading is limited to that part.
            program.setUniform(sc::kSourceRegion, region(frame));
            program.setUniform(sc::kBlurStrength, kBlurStrength);
        });
}
