#pragma once

#include "graphics/renderer/pass/CPassProgram.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"

class IResourceManager;

// Each directional light adds itself to every pixel, through a full-screen quad, shadowed by the cascades of its map.
class CDirectionalLightPass {
public:
    struct SInputs {
        const CTexture& depth;
        const CTexture& normalSpecular;
        // The shadow map of each light, with its cascades.
        const CShadowMapPass& shadows;
    };

    CDirectionalLightPass();

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer);

private:
    // Each cascade's matrix into the map, where it serves, and what its bias is measured in.
    static void setCascades(CShaderProgram& program, const CShadowMapPass::SCascades& cascades);

    CPassProgram quad;
};
