/*
 * Draws the final image into the window from the sharp image, its blurred copy and the depth. The
 * blurred copy comes from the two blur passes and fills only part of its texture, so its region is
 * passed along with it. The focus distances come from the same helper that the fog pass uses,
 * which keeps both passes on one focus range.
 */
#include "graphics/renderer/pass/post/CDepthOfFieldPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/frame/ShownImage.h"
#include "graphics/renderer/pass/post/CBlurPass.h"
#include "graphics/renderer/pass/post/FocusDistances.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

// Positions in pass.reads, in the same order.
enum ERead { kSharp, kBlurred, kDepth };

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "display";
    pass.sites = sites;
    pass.programs = {{"data/shader/post/depth_of_field_pass.ini", "depth-of-field pass"}};
    pass.reads = {"image", "blurred", "depth"};
    pass.writes = {CRenderTargets::kWindow};
    pass.switchedOn = [](const SRenderSettings& settings) {
        // Both conditions are needed: with depth of field on, a display mode that shows a raw
        // buffer must still keep this pass out of the window.
        return settings.depthOfField && shownImage(settings) == EShownImage::Final;
    };
    return pass;
}

} // namespace

CDepthOfFieldPass::CDepthOfFieldPass(const SPassSites& sites) : AFramePass(declare(sites)) {}

bool CDepthOfFieldPass::run(const SFrameContext& frame) {
    return program(0).runFullScreen(frame, io().target(0),
                                    {{sc::kSceneTexture, &io().read(kSharp)},
                                     {sc::kBlurTexture, &io().read(kBlurred)},
                                     {sc::kDepthTexture, &io().read(kDepth)}},
                                    [&](CShaderProgram& program) {
                                        setFocusDistances(program, frame.settings);
                                        // Scales the texture coordinates for the blurred image
                                        // alone; the sharp image and the depth fill their
                                        // textures.
                                        program.setUniform(sc::kBlurRegion, CBlurPass::region(frame));
                                        program.setUniform(sc::kCameraPosition, frame.camera.position);
                                        // Together with the camera position this lets the shader
                                        // turn a depth value into a distance from the camera.
                                        program.setUniform(sc::kInverseViewProjection,
                                                           frame.camera.inverseViewProjection);
                                    });
}
