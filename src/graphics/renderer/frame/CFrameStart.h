#pragma once

#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/CTransformCache.h"
#include "graphics/renderer/frame/SCameraMatrices.h"
#include "graphics/renderer/frame/SFrameContext.h"

class ICamera;
class IGraphicsResourceManager;
class IScene;
class IWindow;

// How every frame of either renderer starts: the window's context made current, the GL state forgotten, a new frame
// of object reports, all of the main camera's matrices, and the scene's objects in view. Both renderers start their
// frames here, so a pass reads the same frame in either.
class CFrameStart {
public:
    SFrameContext begin(IScene& scene, ICamera& camera, IWindow& window, IGraphicsResourceManager& resources);

    CObjectAdmission& getAdmission() { return admission; }
    CFrameScene& getScene() { return frameScene; }
    const CFrameScene& getScene() const { return frameScene; }

private:
    void setCameraMatrices(ICamera& camera);

    CTransformCache transform;
    SCameraMatrices cameraMatrices;
    CFrameScene frameScene;
    CObjectAdmission admission;
};
