#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// The depth buffer as a visible image, from a fixed near and far plane.
class CVisualizeDepthPass {
public:
    CVisualizeDepthPass();

    bool init(IResourceManager* resourceManager);
    // False when the pass cannot run; its target is then left as it was.
    bool run(const SFrameContext& frame, const CTexture& depth, const CFrameBuffer& target);

private:
    CPassProgram quad;
};
