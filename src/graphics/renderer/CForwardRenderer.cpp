#include "graphics/renderer/CForwardRenderer.h"

#include "camera/ICamera.h"
#include "debug/CLogger.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/window/IWindow.h"

CForwardRenderer* CForwardRenderer::create(IResourceManager* resourceManager) {
    CForwardRenderer* renderer = new CForwardRenderer();
    if (!renderer->init(resourceManager)) {
        delete renderer;
        LOG_ERROR("CForwardRenderer::create", "Failed to create forward renderer, initialization failed.");
        return nullptr;
    }
    return renderer;
}

bool CForwardRenderer::init(IResourceManager* resourceManager) {
    CRenderState::forget();
    CRenderState::apply(CForwardPass::state());
    if (PassSetup::reportGLError("CForwardRenderer::init")) {
        return false;
    }
    return forward.init(resourceManager);
}

void CForwardRenderer::draw(IScene& scene, ICamera& camera, IWindow& window,
                            IGraphicsResourceManager& graphicsResourceManager) {
    window.makeContextCurrent();
    // Whatever ran between frames (the overlay, the other renderer) may have set GL state directly.
    CRenderState::forget();
    admission.nextFrame();
    const CProfiledPass pass = profilePass("forward");
    cameraMatrices.view = camera.getView();
    cameraMatrices.projection = camera.getProjection();
    cameraMatrices.position = camera.getPosition();
    frameScene.readObjects(scene, camera, graphicsResourceManager);
    windowBuffer.resize(window.getWidth(), window.getHeight());
    const SFrameContext frame{window.getWidth(),          window.getHeight(), cameraMatrices,
                              camera.getRenderSettings(), frameScene,         graphicsResourceManager};
    forward.run(frame, windowBuffer);
}
