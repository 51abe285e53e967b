#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// The depth buffer as a visible image in the window, from a fixed near and far plane (display mode 2).
class CVisualizeDepthPass : public AFramePass {
public:
    explicit CVisualizeDepthPass(const SPassSites& sites);

    bool run(const SFrameContext& frame) override;
};
