#pragma once

#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// The light buffer times the material colour, tone-mapped and encoded for the screen: the lit image.
class CIlluminationPass {
public:
    struct SInputs {
        const CTexture& light;
        const CTexture& diffuseGlow;
        const CTexture& depth;
        // Null when bloom is off.
        const CTexture* bloom;
    };

    CIlluminationPass();

    // Loads the program and makes the lit image.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets);
    const CTexture& run(const SFrameContext& frame, const SInputs& inputs, const SRenderTarget& lit);

private:
    CPassProgram quad;
};
