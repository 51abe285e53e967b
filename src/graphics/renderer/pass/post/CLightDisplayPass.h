#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Shows the light buffer in the window through the exposure and tone mapping of the final image (display mode 4).
class CLightDisplayPass : public AFramePass {
public:
    CLightDisplayPass();

    bool run(const SFrameContext& frame) override;
};
