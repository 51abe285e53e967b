/*
 * Draws one of four images into the window with a single program. The shown image decides twice:
 * in declare, whether the pass is on at all, and in run, which input is bound. A new image for
 * this pass therefore needs a read, a case in inputShowing and a place in the switch-on test.
 */
#include "graphics/renderer/pass/post/CDisplayPass.h"

#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/frame/ShownImage.h"

namespace {

enum ERead { kFinal, kDiffuseGlow, kNormalSpecular, kOcclusion };

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "display";
    pass.sites = sites;
    // The fields are filled by position, so the default mesh and mesh name are repeated here just
    // to reach the last one, the user named in the mesh's error message.
    pass.programs = {{"data/shader/display_pass.ini", "display pass", SProgramDeclaration::kScreenQuad, "screen quad",
                      "illumination pass"}};
    pass.reads = {"image", "diffuseGlow", "normalSpecular", "occlusionBlurred"};
    pass.writes = {CRenderTargets::kWindow};
    pass.switchedOn = [](const SRenderSettings& settings) {
        const EShownImage shown = shownImage(settings);
        return shown == EShownImage::Final || shown == EShownImage::DiffuseGlow ||
               shown == EShownImage::NormalSpecular || shown == EShownImage::Occlusion;
    };
    return pass;
}

// Final takes the default branch, as would a value that has no case.
ERead inputShowing(EShownImage shown) {
    switch (shown) {
    case EShownImage::DiffuseGlow:
        return kDiffuseGlow;
    case EShownImage::NormalSpecular:
        return kNormalSpecular;
    case EShownImage::Occlusion:
        return kOcclusion;
    default:
        return kFinal;
    }
}

} // namespace

CDisplayPass::CDisplayPass(const SPassSites& sites) : AFramePass(declare(sites)) {}

bool CDisplayPass::run(const SFrameContext& frame) {
    const CTexture& image = io().read(inputShowing(shownImage(frame.settings)));
    // The texture is the only input this pass sets, so the setup function is empty.
    return program(0).runFullScreen(frame, io().target(0), {{ShaderConstants::kSceneTexture, &image}},
                                    [](CShaderProgram&) {});
}
