#pragma once

#include "graphics/renderer/pass/AFramePass.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"

// Each directional light adds itself to every pixel, through a full-screen quad, shadowed by the cascades of its map.
class CDirectionalLightPass : public AFramePass {
public:
    // shadows holds the shadow map of each light, with its cascades.
    CDirectionalLightPass(const SPassSites& sites, const CShadowMapPass& shadows);

    bool run(const SFrameContext& frame) override;

private:
    // Each cascade's matrix into the map, where it serves, and what its bias is measured in.
    static void setCascades(CShaderProgram& program, const CShadowMapPass::SCascades& cascades);

    const CShadowMapPass& shadows;
};
