#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Starts the light buffer: the geometry buffer's depth, against which the light volumes are tested, and the
// ambient light, darkened by ambient occlusion when it is on, as the colour that every light adds to.
class CAmbientLightPass : public AFramePass {
public:
    CAmbientLightPass();

    bool run(const SFrameContext& frame) override;
};
