#pragma once

#include "graphics/renderer/pass/AFramePass.h"

#include <glm/glm.hpp>

// One direction of the separable Gaussian blur of depth of field: the vertical pass blurs the fogged image, the
// horizontal one blurs that again. It works on a quarter of the window in each direction, in the lower left corner
// of its window-sized target: a sixteenth of the pixels, and its taps shrink with its Gaussian, so that blurring
// costs less than one full-screen pass. The blur is wide, so the reduced size does not show.
class CBlurPass : public AFramePass {
public:
    enum class EDirection { Vertical, Horizontal };

    CBlurPass(EDirection direction, const SPassSites& sites);

    bool run(const SFrameContext& frame) override;

    // The part of a window-sized texture that the blurred image fills.
    static glm::vec2 region(const SFrameContext& frame);

private:
    EDirection direction;
};
