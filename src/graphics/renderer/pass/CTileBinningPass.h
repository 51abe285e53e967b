#pragma once

#include "graphics/renderer/pass/AFramePass.h"

class AShadowPass;
class CTiledLightPass;

// Bins the point lights without a shadow into the tiled light pass's cells, once the shadows of the frame are known
// and while the rasteriser still draws what came before. Needed by tiled shading and by the light-count view.
class CTileBinningPass : public AFramePass {
public:
    CTileBinningPass(CTiledLightPass& tiledLights, const AShadowPass& shadows);

    bool isOn(const SRenderSettings& settings) const override;
    bool run(const SFrameContext& frame) override;

private:
    CTiledLightPass& tiledLights;
    const AShadowPass& shadows;
};
