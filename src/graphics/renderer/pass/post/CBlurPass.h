#pragma once

#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"

#include <glm/glm.hpp>

class IResourceManager;

// The separable Gaussian blur of depth of field, vertical then horizontal. It works on a quarter of the window in
// each direction, in the lower left corner of its window-sized targets: a sixteenth of the pixels, and its taps
// shrink with its Gaussian, so that blurring costs less than one full-screen pass. The blur is wide, so the reduced
// size does not show.
class CBlurPass {
public:
    struct SOutputs {
        SRenderTarget blurredVertically;
        SRenderTarget blurred;
    };

    CBlurPass();

    bool initHorizontal(IResourceManager* resourceManager);
    bool initVertical(IResourceManager* resourceManager);
    // image is the fogged image, whose alpha tells how blurred each pixel is.
    const CTexture& run(const SFrameContext& frame, const CTexture& image, const SOutputs& outputs);

    // The part of a window-sized texture that the blurred image fills.
    static glm::vec2 region(const SFrameContext& frame);

private:
    CPassProgram vertical;
    CPassProgram horizontal;
};
