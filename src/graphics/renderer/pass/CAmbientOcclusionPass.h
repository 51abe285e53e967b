#pragma once

#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Screen-space ambient occlusion from the depth and normal buffers, at half the window's size: how much of the sky
// each surface point sees past the geometry near it, blurred over the pattern of its samples.
class CAmbientOcclusionPass {
public:
    struct SInputs {
        const CTexture& depth;
        const CTexture& normalSpecular;
    };
    struct SOutputs {
        SRenderTarget raw;
        SRenderTarget blurred;
    };

    CAmbientOcclusionPass();

    // Loads the programs and makes the occlusion images.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets);
    // The blurred occlusion: 1 where nothing is in the way, towards 0 in creases and corners.
    const CTexture& run(const SFrameContext& frame, const SInputs& inputs, const SOutputs& outputs);

private:
    CPassProgram occlusion;
    CPassProgram blur;
};
