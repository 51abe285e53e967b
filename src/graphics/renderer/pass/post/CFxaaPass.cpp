/*
 * Filters the current image into "antiAliased" in one full-screen draw and hands the result on
 * under the name it was read by. Later steps thus need not know whether this one ran.
 */
#include "graphics/renderer/pass/post/CFxaaPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/ShaderConstants.h"

namespace {

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "post-processing";
    pass.sites = sites;
    pass.programs = {{"data/shader/post/fxaa_pass.ini", "fxaa pass"}};
    pass.creates = {{"Post process buffer 0",
                     {{"antiAliased", GL_RGBA}},
                     {nullptr, GL_NONE},
                     GL_NONE,
                     "Failed to initialize post process pass texture 0."}};
    pass.reads = {"image"};
    pass.writes = {"antiAliased"};
    // Redirects later readers of "image" only in frames where fxaa is on; otherwise they keep the
    // image that this pass would have read.
    pass.handsOnAs = "image";
    pass.switchedOn = [](const SRenderSettings& settings) { return settings.fxaa; };
    return pass;
}

} // namespace

CFxaaPass::CFxaaPass(const SPassSites& sites) : AFramePass(declare(sites)) {}

bool CFxaaPass::run(const SFrameContext& frame) {
    // Both zeros are positions: the only write and the only read declared above.
    return program(0).runFullScreen(frame, io().target(0), {{ShaderConstants::kSceneTexture, &io().read(0)}},
                                    [](CShaderProgram&) {});
}
