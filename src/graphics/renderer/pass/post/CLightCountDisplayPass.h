#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class CBufferTexture;
class CLightTiles;
class IResourceManager;

// Shows per pixel how many lights the tiled light pass evaluated there (its cell's list), as a heat map over a grey
// copy of the final image with a legend (display mode 6).
class CLightCountDisplayPass {
public:
    struct SInputs {
        const CTexture& image;
        const CTexture& depth;
        const CLightTiles& tiles;
        // The tiles' ranges as the tiled light pass uploaded them.
        const CBufferTexture& tileRanges;
    };

    CLightCountDisplayPass();

    bool init(IResourceManager* resourceManager);
    // False when the pass cannot run; its target is then left as it was.
    bool run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& target);

private:
    CPassProgram quad;
};
