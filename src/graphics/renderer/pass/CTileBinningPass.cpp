/*
 * Runs the tiled light pass's binning as a step of its own. It must come after the shadows are
 * decided and before the tiled pass draws.
 */
#include "graphics/renderer/pass/CTileBinningPass.h"

#include "graphics/renderer/frame/ShownImage.h"
#include "graphics/renderer/pass/CTiledLightPass.h"

namespace {

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.sites = {LOG_SITE("CTileBinningPass::run"), LOG_SITE("CTileBinningPass::init")};
    return pass;
}

} // namespace

CTileBinningPass::CTileBinningPass(CTiledLightPass& tiledLights, const AShadowPass& shadows)
    : AFramePass(declare()), tiledLights(tiledLights), shadows(shadows) {}

// The light-count view needs filled cells even while tiled shading is off.
bool CTileBinningPass::isOn(const SRenderSettings& settings) const {
    return tiledLights.isShading() || shownImage(settings) == EShownImage::LightCount;
}

bool CTileBinningPass::run(const SFrameContext& frame) {
    tiledLights.bin(frame, shadows);
    return true;
}
