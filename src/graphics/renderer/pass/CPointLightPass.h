#pragma once

#include "graphics/renderer/frame/CTransformCache.h"
#include "graphics/renderer/pass/CPassProgram.h"

class AShadowPass;
class IResourceManager;

// Each point light's volume, a sphere of its radius, adds the light to the pixels it covers. A light whose sphere
// lies outside the camera's view, or that cannot light anything (no radius, no intensity, values that are not
// finite), is not drawn. With tiled shading only the lights with a shadow are drawn here.
class CPointLightPass {
public:
    struct SInputs {
        const CTexture& depth;
        const CTexture& normalSpecular;
        // The shadow cube of each light.
        const AShadowPass& shadows;
        // Only the lights that have a shadow this frame (the others are shaded by tiles).
        bool shadowedOnly;
    };

    CPointLightPass();

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer);

    // Lights drawn and left out in the last frame.
    std::size_t getDrawnLights() const { return drawnLights; }
    std::size_t getCulledLights() const { return culledLights; }

private:
    CPassProgram sphere;
    CTransformCache transform;
    std::size_t drawnLights = 0;
    std::size_t culledLights = 0;
};
