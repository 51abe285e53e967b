/*
 * Prepares the state a frame is drawn from and hands it on as one SFrameContext. The matrices and
 * the object list are refilled in members on each call; lights are not read here, and must be read
 * from the frame scene after begin has run its query.
 */
#include "graphics/renderer/frame/CFrameStart.h"

#include "camera/ICamera.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/window/IWindow.h"

SFrameContext CFrameStart::begin(IScene& scene, ICamera& camera, IWindow& window, IGraphicsResourceManager& resources) {
    // Comes first because GL calls act on whichever context is current.
    window.makeContextCurrent();
    // Whatever ran between frames (the overlay, the other renderer) may have set GL state directly.
    CRenderState::forget();
    admission.nextFrame();
    setCameraMatrices(camera);
    frameScene.readObjects(scene, camera, resources);
    return SFrameContext{window.getWidth(),          window.getHeight(), cameraMatrices,
                         camera.getRenderSettings(), frameScene,         resources};
}

void CFrameStart::setCameraMatrices(ICamera& camera) {
    // View and projection are both set before any matrix is fetched, since the combined matrix and
    // its inverse depend on the two together.
    transform.setView(camera.getView());
    transform.setProjection(camera.getProjection());
    cameraMatrices.view = transform.getViewMatrix();
    cameraMatrices.projection = transform.getProjectionMatrix();
    cameraMatrices.viewProjection = transform.getViewProjectionMatrix();
    cameraMatrices.inverseViewProjection = transform.getInverseViewProjectionMatrix();
    cameraMatrices.position = camera.getPosition();
}
