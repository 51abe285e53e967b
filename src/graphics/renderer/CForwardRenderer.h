#pragma once

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/ARenderer.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/SCameraMatrices.h"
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
    CForwardRenderer() = default;

    SCameraMatrices cameraMatrices;
    CFrameScene frameScene;
    CObjectAdmission admission;
    CForwardPass forward{admission};
    CFrameBuffer windowBuffer = CFrameBuffer::windowFrameBuffer();
};
