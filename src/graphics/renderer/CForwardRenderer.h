#pragma once

#include "graphics/renderer/base/ARenderer.h"
#include "graphics/renderer/frame/CFrameStart.h"
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/pass/CForwardPass.h"

class IResourceManager;

// Draws every scene object once, straight into the window, with the default program or the material's own.
class CForwardRenderer : public ARenderer {
public:
    // Null (after logging) when initialisation fails; the caller owns the result.
    static CForwardRenderer* create(IResourceManager* resourceManager);

    ~CForwardRenderer() override = default;
    CForwardRenderer(const CForwardRenderer&) = delete;
    CForwardRenderer& operator=(const CForwardRenderer&) = delete;

    bool init(IResourceManager* resourceManager);

    void draw(IScene& scene, ICamera& camera, IWindow& window,
              IGraphicsResourceManager& graphicsResourceManager) override;
    const SObjectCounts& getObjectCounts() const override { return forward.getObjectCounts(); }

private:
    CForwardRenderer();

    CFrameStart frameStart;
    CForwardPass forward;
    // Only the window: the forward renderer makes no images.
    CRenderTargets targets;
};
