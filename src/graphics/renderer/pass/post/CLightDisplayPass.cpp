/*
 * Draws the light buffer into the window in one full-screen draw, with the frame's exposure as the
 * only extra uniform. It has a program of its own, apart from the display pass's plain copy,
 * because light values can exceed 1 and need tone mapping first.
 */
#include "graphics/renderer/pass/post/CLightDisplayPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/frame/ShownImage.h"
#include "graphics/resource/CShaderProgram.h"

namespace {

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.name = "display";
    pass.sites = {LOG_SITE("CLightDisplayPass::run"), LOG_SITE("CLightDisplayPass::init")};
    pass.programs = {{"data/shader/display_light_pass.ini", "light display pass"}};
    pass.reads = {"light"};
    pass.writes = {CRenderTargets::kWindow};
    // The display pass leaves this mode out of its own test, so the two do not both draw the
    // window.
    pass.switchedOn = [](const SRenderSettings& settings) { return shownImage(settings) == EShownImage::Light; };
    return pass;
}

} // namespace

CLightDisplayPass::CLightDisplayPass() : AFramePass(declare()) {}

bool CLightDisplayPass::run(const SFrameContext& frame) {
    // The exposure is read from the settings in each run, so a change shows in the next frame
    // drawn.
    return program(0).runFullScreen(
        frame, io().target(0), {{ShaderConstants::kSceneTexture, &io().read(0)}},
        [&frame](CShaderProgram& program) { program.setUniform(ShaderConstants::kExposure, frame.settings.exposure); });
}
