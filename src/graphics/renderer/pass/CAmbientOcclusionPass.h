#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Screen-space ambient occlusion from the depth and normal buffers, at half the window's size: how much of the sky
// each surface point sees past the geometry near it, blurred over the pattern of its samples. The blurred image is
// 1 where nothing is in the way, towards 0 in creases and corners.
class CAmbientOcclusionPass : public AFramePass {
public:
    CAmbientOcclusionPass();

    bool run(const SFrameContext& frame) override;
};
