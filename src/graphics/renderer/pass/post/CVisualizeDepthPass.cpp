/*
 * Draws the depth buffer into the window as a visible image, in the display mode for depth. The
 * shader gets a near and a far plane to turn stored depth into distance.
 */
#include "graphics/renderer/pass/post/CVisualizeDepthPass.h"

#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/frame/ShownImage.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

// Stored perspective depth is far from linear: with planes at 0.01 and 1000, a value of 0.5 lies
// only about 0.02 from the camera. Shown raw, nearly the whole scene would look white.
constexpr float kNearPlane = 0.01f;
constexpr float kFarPlane = 1000.0f;

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "display";
    pass.sites = sites;
    pass.programs = {{"data/shader/debug/visualize_depth_buffer_pass.ini", "depth visualization pass"}};
    pass.reads = {"depth"};
    pass.writes = {CRenderTargets::kWindow};
    pass.switchedOn = [](const SRenderSettings& settings) { return shownImage(settings) == EShownImage::Depth; };
    return pass;
}

} // namespace

CVisualizeDepthPass::CVisualizeDepthPass(const SPassSites& sites) : AFramePass(declare(sites)) {}

bool CVisualizeDepthPass::run(const SFrameContext& frame) {
    return program(0).runFullScreen(frame, io().target(0), {{sc::kDepthTexture, &io().read(0)}},
                                    [](CShaderProgram& program) {
                                        // Both planes are the constants above; nothing is taken
                                        // from the frame's camera.
                                        program.setUniform(sc::kCameraZNear, kNearPlane);
                                        program.setUniform(sc::kCameraZFar, kFarPlane);
                                    });
}
