#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Blends the sharp and the blurred image by each pixel's distance from the focus range.
class CDepthOfFieldPass {
public:
    struct SInputs {
        const CTexture& sharp;
        const CTexture& blurred;
        const CTexture& depth;
    };

    CDepthOfFieldPass();

    bool init(IResourceManager* resourceManager);
    // False when the pass cannot run; its target is then left as it was.
    bool run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& target);

private:
    CPassProgram quad;
};
