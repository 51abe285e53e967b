#pragma once

#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Fog of the kind the render settings choose, growing with the distance from the camera; its alpha carries how
// blurred depth of field makes each pixel.
class CFogPass {
public:
    CFogPass();

    bool init(IResourceManager* resourceManager);
    const CTexture& run(const SFrameContext& frame, const CTexture& image, const CTexture& depth,
                        const SRenderTarget& output);

private:
    CPassProgram quad;
};
