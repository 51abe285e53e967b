#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Copies an image into the window unchanged: the final image, or the raw buffer the display mode names.
class CDisplayPass : public AFramePass {
public:
    explicit CDisplayPass(const SPassSites& sites);

    bool run(const SFrameContext& frame) override;
};
