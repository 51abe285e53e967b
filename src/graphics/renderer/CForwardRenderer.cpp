/*
 * Runs a single forward pass that draws the scene into the window. create builds the renderer and
 * deletes it again if init fails; init sets the pass's render state and starts the pass, and draw
 * prepares the frame, fits the window target to it and runs the pass.
 */
#include "graphics/renderer/CForwardRenderer.h"

#include "debug/CLogger.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/PassSetup.h"
#include "graphics/renderer/profiling/CPassScope.h"

// frameStart is declared before forward, so it already exists when its admission is handed over
// here.
CForwardRenderer::CForwardRenderer()
    : forward(frameStart.getAdmission(), LOG_SITE("CForwardRenderer::draw"),
              LOG_SITE("CForwardRenderer::initDefaultShaders")) {}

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
    if (PassSetup::reportGLError(LOG_SITE("CForwardRenderer::init"))) {
        return false;
    }
    return forward.init(resourceManager);
}

void CForwardRenderer::draw(IScene& scene, ICamera& camera, IWindow& window,
                            IGraphicsResourceManager& graphicsResourceManager) {
    const SFrameContext frame = frameStart.begin(scene, camera, window, graphicsResourceManager);
    // Measures until draw returns, so frameStart's work above is left out.
    const CPassScope measured(getPassProfiler(), "forward");
    targets.resize(frame.width, frame.height);
    forward.run(frame, targets.window());
}
