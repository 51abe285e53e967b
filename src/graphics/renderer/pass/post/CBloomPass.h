#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// The light above what the screen can show, at a quarter of the window's size, blurred wide: the illumination pass
// adds it to the lit image before tone mapping, so bright lights bleed into their surroundings.
class CBloomPass : public AFramePass {
public:
    // How much of the blurred light is added to the image.
    static constexpr float kStrength = 0.5f;

    CBloomPass();

    bool run(const SFrameContext& frame) override;
};
