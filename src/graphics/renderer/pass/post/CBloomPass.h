#pragma once

#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// The light above what the screen can show, at a quarter of the window's size, blurred wide: the illumination pass
// adds it to the lit image before tone mapping, so bright lights bleed into their surroundings.
class CBloomPass {
public:
    struct SInputs {
        const CTexture& light;
        const CTexture& diffuseGlow;
        const CTexture& depth;
    };
    struct SOutputs {
        SRenderTarget bright;
        SRenderTarget blurredVertically;
        SRenderTarget bloom;
    };

    // How much of the blurred light is added to the image.
    static constexpr float kStrength = 0.5f;

    CBloomPass();

    // Loads the programs and makes the bloom images.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets);
    const CTexture& run(const SFrameContext& frame, const SInputs& inputs, const SOutputs& outputs);

private:
    CPassProgram bright;
    CPassProgram blur;
};
