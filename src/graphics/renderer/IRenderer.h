#pragma once

#include <cstddef>

class IScene;
class ICamera;
class IWindow;
class IGraphicsResourceManager;

// The scene objects of the last frame: drawn, and left out because they lay outside the view.
struct SObjectCounts {
    std::size_t drawn = 0;
    std::size_t culled = 0;
};

// Draws one frame of a scene, seen through a camera, into the window's default frame buffer. Failures inside are
// logged and the frame goes on; the buffer swap is left to the caller.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual void draw(IScene& scene, ICamera& camera, IWindow& window,
                      IGraphicsResourceManager& graphicsResourceManager) = 0;
    virtual const SObjectCounts& getObjectCounts() const = 0;
};
