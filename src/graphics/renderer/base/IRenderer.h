#pragma once

#include "graphics/renderer/base/SObjectCounts.h"

class IScene;
class ICamera;
class IWindow;
class IGraphicsResourceManager;

// Draws one frame of a scene, seen through a camera, into the window's default frame buffer. Failures inside are
// logged and the frame goes on; the buffer swap is left to the caller.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual void draw(IScene& scene, ICamera& camera, IWindow& window,
                      IGraphicsResourceManager& graphicsResourceManager) = 0;
    virtual const SObjectCounts& getObjectCounts() const = 0;
};
