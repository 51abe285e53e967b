#pragma once

#include "graphics/renderer/CTransformCache.h"
#include "graphics/renderer/pass/CPassProgram.h"

class AShadowPass;
class IResourceManager;

// Each point light's volume, a sphere of its radius, adds the light to the pixels it covers.
class CPointLightPass {
public:
    struct SInputs {
        const CTexture& depth;
        const CTexture& normalSpecular;
        // The shadow cube of each light.
        const AShadowPass& shadows;
    };

    CPointLightPass();

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer);

private:
    CPassProgram sphere;
    CTransformCache transform;
};
