#pragma once

#include "graphics/renderer/frame/CLightTiles.h"
#include "graphics/renderer/pass/AFramePass.h"

#include <memory>
#include <vector>

class AShadowPass;
class CBufferTexture;
class CTiledLightPass;

// Shows per pixel how many point lights were evaluated there, as a heat map over a grey copy of the final image with
// a legend (display mode 6): the tiled light pass's list for the pixel's cell, and the lights with a shadow, whose
// volumes are binned into the same cells here so that they are counted alike.
class CLightCountDisplayPass : public AFramePass {
public:
    // The tiled light pass's tiles as it binned them this frame, and shadows telling which lights have a shadow.
    CLightCountDisplayPass(const CTiledLightPass& tiledLights, const AShadowPass& shadows);

    bool run(const SFrameContext& frame) override;

private:
    bool initResources(IResourceManager* resourceManager) override;
    // Bins the lights with a shadow and uploads their cells' ranges.
    void binShadowedLights(const SFrameContext& frame);

    const CTiledLightPass& tiledLights;
    const AShadowPass& shadows;
    CLightTiles shadowedTiles;
    std::vector<SFramePointLight> shadowed;
    std::unique_ptr<CBufferTexture> shadowedRanges;
};
