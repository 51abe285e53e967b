#pragma once

#include "graphics/renderer/pass/CPassProgram.h"

class IResourceManager;

// Starts the light buffer: the geometry buffer's depth, against which the light volumes are tested, and the
// ambient light, darkened by ambient occlusion when there is one, as the colour that every light adds to.
class CAmbientLightPass {
public:
    CAmbientLightPass();

    bool init(IResourceManager* resourceManager);
    // occlusion is null when ambient occlusion is off: the ambient light is then cleared in, unchanged.
    void run(const SFrameContext& frame, const CFrameBuffer& gBuffer, const CFrameBuffer& lightBuffer,
             const CTexture* occlusion);

private:
    CPassProgram quad;
};
