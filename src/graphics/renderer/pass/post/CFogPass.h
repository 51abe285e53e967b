#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Fog of the kind the render settings choose, growing with the distance from the camera. It runs in every frame: its
// alpha carries how blurred depth of field makes each pixel.
class CFogPass : public AFramePass {
public:
    explicit CFogPass(const SPassSites& sites);

    bool run(const SFrameContext& frame) override;
};
