#pragma once

#include "graphics/renderer/frame/CTransformCache.h"
#include "graphics/renderer/pass/AFramePass.h"

class AShadowPass;

// Each point light's volume, a sphere of its radius, adds the light to the pixels it covers, shadowed by its cube. A
// light whose sphere lies outside the camera's view, or that cannot light anything (no radius, no intensity, values
// that are not finite), is not drawn. With tiled shading only the lights with a shadow are drawn here. The pass makes
// the light buffer.
class CPointLightPass : public AFramePass {
public:
    CPointLightPass(const SPassSites& sites, const AShadowPass& shadows);

    bool run(const SFrameContext& frame) override;
    // Only the lights that have a shadow this frame (the others are shaded by tiles), or all.
    void setShadowedOnly(bool only) { shadowedOnly = only; }

    // Lights drawn and left out in the last frame.
    std::size_t getDrawnLights() const { return drawnLights; }
    std::size_t getCulledLights() const { return culledLights; }

private:
    const AShadowPass& shadows;
    bool shadowedOnly = true;
    CTransformCache transform;
    std::size_t drawnLights = 0;
    std::size_t culledLights = 0;
};
