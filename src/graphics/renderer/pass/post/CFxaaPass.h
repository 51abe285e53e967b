#pragma once

#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Anti-aliasing: blends across the edges it finds in the image.
class CFxaaPass {
public:
    CFxaaPass();

    bool init(IResourceManager* resourceManager);
    const CTexture& run(const SFrameContext& frame, const CTexture& image, const SRenderTarget& output);

private:
    CPassProgram quad;
};
