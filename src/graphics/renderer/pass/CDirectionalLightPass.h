#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class AShadowPass;
class IResourceManager;

// Each directional light adds itself to every pixel, through a full-screen quad, shadowed by its map.
class CDirectionalLightPass {
public:
    struct SInputs {
        const CTexture& depth;
        const CTexture& normalSpecular;
        // The shadow map of each light.
        const AShadowPass& shadows;
    };

    CDirectionalLightPass();

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer);

private:
    CPassProgram quad;
};
