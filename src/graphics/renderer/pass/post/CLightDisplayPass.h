#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Shows the light buffer in the window through the exposure and tone mapping of the final image (display mode 4).
class CLightDisplayPass {
public:
    CLightDisplayPass();

    bool init(IResourceManager* resourceManager);
    // False when the pass cannot run; its target is then left as it was.
    bool run(const SFrameContext& frame, const CTexture& light, const CFrameBuffer& target);

private:
    CPassProgram quad;
};
