#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Blends the sharp and the blurred image by each pixel's distance from the focus range, straight into the window: a
// blend and a copy would cost two full-screen passes for the same pixels. Without its program the display pass shows
// the sharp image.
class CDepthOfFieldPass : public AFramePass {
public:
    explicit CDepthOfFieldPass(const SPassSites& sites);

    bool run(const SFrameContext& frame) override;
};
