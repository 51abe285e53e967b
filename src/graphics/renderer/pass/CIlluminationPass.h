#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// The light buffer times the material colour, with bloom when it is on, tone-mapped and encoded for the screen: the
// lit image, which the pass makes.
class CIlluminationPass : public AFramePass {
public:
    explicit CIlluminationPass(const SPassSites& sites);

    bool run(const SFrameContext& frame) override;
};
