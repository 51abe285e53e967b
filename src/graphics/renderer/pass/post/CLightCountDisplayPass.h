#pragma once

#include "graphics/renderer/CLightTiles.h"
#include "graphics/renderer/pass/CPassProgram.h"

#include <memory>
#include <vector>

class AShadowPass;
class CBufferTexture;
class IResourceManager;

// Shows per pixel how many point lights were evaluated there, as a heat map over a grey copy of the final image with
// a legend (display mode 6): the tiled light pass's list for the pixel's cell, and the lights with a shadow, whose
// volumes are binned into the same cells here so that they are counted alike.
class CLightCountDisplayPass {
public:
    struct SInputs {
        const CTexture& image;
        const CTexture& depth;
        const CLightTiles& tiles;
        // The tiles' ranges as the tiled light pass uploaded them.
        const CBufferTexture& tileRanges;
        // Which lights have a shadow this frame.
        const AShadowPass& shadows;
    };

    CLightCountDisplayPass();

    bool init(IResourceManager* resourceManager);
    // False when the pass cannot run; its target is then left as it was.
    bool run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& target);

private:
    // Bins the lights with a shadow and uploads their cells' ranges.
    void binShadowedLights(const SFrameContext& frame, const AShadowPass& shadows);

    CPassProgram quad;
    CLightTiles shadowedTiles;
    std::vector<SFramePointLight> shadowed;
    std::unique_ptr<CBufferTexture> shadowedRanges;
};
