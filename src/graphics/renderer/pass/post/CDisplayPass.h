#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Copies an image into a target unchanged: the final image or a raw buffer into the window.
class CDisplayPass {
public:
    CDisplayPass();

    bool init(IResourceManager* resourceManager);
    // False when the pass cannot run; its target is then left as it was.
    bool run(const SFrameContext& frame, const CTexture& image, const CFrameBuffer& target);

private:
    CPassProgram quad;
};
