#include "demo/CDemoFrame.h"

#include "camera/CFirstPersonCamera.h"
#include "debug/CLogger.h"
#include "demo/CCameraController.h"
#include "demo/CSceneSource.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/profiling/CGpuFrameTimer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "input/provider/CGlfwInputProvider.h"
#include "resource/core/CResourceReloader.h"
#include "scene/CScene.h"

#include <GLFW/glfw3.h>

CDemoFrame::CDemoFrame(const SParts& parts, IRunMode& runMode, bool overlayAtStart)
    : parts(parts), runMode(runMode), input(runMode.inputPolicy()),
      overlay({&parts.debugInfo, &parts.debugInfoDisplay, &parts.camera, &parts.cameraController,
               &parts.graphicsResourceManager, parts.deferredRenderer.get(), parts.forwardRenderer.get(),
               &parts.frameTimer}),
      hotKeys({parts.window, parts.cameraController, overlay, screenshots, parts.renderer, parts.deferredRenderer,
               parts.forwardRenderer}) {
    overlay.setShown(runMode.showsOverlayAtStart(overlayAtStart));
    if (runMode.timesPasses()) {
        overlay.setPassTiming(true);
    }
    if (input.cursorCapturedAtStart) {
        hotKeys.toggleCursor();
    }
}

// The frame time of the last drawn frame is kept, so the time asleep does not jump the animations.
bool CDemoFrame::waitWhileOutOfSight() {
    CGlfwWindow& window = parts.window;
    if (!runMode.pausesOutOfSight() || !window.isOutOfSight()) {
        return true;
    }
    GLFWwindow* handle = window.getGlfwWindow();
    LOG_DEBUG("CDemoFrame::waitWhileOutOfSight", "Window out of sight, drawing paused.");
    while (window.isOutOfSight() && glfwWindowShouldClose(handle) == 0) {
        glfwWaitEvents();
    }
    LOG_DEBUG("CDemoFrame::waitWhileOutOfSight", "Window in sight, drawing resumed.");
    return glfwWindowShouldClose(handle) == 0;
}

void CDemoFrame::startFrame() {
    // Between frames, so that a reload never meets a half-drawn frame; its time is not part of the frame time.
    if (parts.resourceReloader != nullptr) {
        parts.resourceReloader->update();
    }
    parts.sceneSource.openDroppedModel(parts.window, parts.camera);
    frameStart = glfwGetTime();
    hotKeys.advance(dt);
    frameRate.advance(dt);
    if (input.hotKeys) {
        hotKeys.handle();
    }
    if (runMode.movesCamera()) {
        updateCamera();
    }
}

void CDemoFrame::updateCamera() {
    if (input.heldKeys) {
        heldKeys.poll(parts.inputProvider, parts.cameraController.getPolledKeys());
    }
    parts.cameraController.update(runMode.cameraStep(dt), heldKeys);
}

// A minimised window has a framebuffer of 0 x 0: nothing can be drawn into it, and the renderers' targets would
// be made 0 x 0 too. Such frames are skipped; time, the camera and the animations go on as usual.
void CDemoFrame::draw() {
    if (parts.window.getWidth() != 0 && parts.window.getHeight() != 0) {
        parts.renderer->draw(*parts.scene, parts.camera, parts.window, parts.graphicsResourceManager);
        overlay.draw(dt, frameRate.getFps(), *parts.renderer);
    }
    measure();
}

void CDemoFrame::measure() {
    if ((overlay.areTimingsShown() || runMode.timesPasses()) && parts.frameTimer.endFrame()) {
        runMode.addGpuFrame(parts.frameTimer.getLatest());
    }
}

// The back buffer holds the finished frame until the swap, so both screenshots and recorded frames are taken here.
bool CDemoFrame::capture() {
    screenshots.saveRequested(parts.window);
    return runMode.captureFrame(parts.window);
}

bool CDemoFrame::closeFrame() {
    glfwPollEvents();
    if (input.cursorKey) {
        hotKeys.handleCursorKey();
    }
    dt = runMode.frameTime(glfwGetTime() - frameStart);
    frameRate.countFrame();
    runMode.endFrame(dt);
    GLFWwindow* handle = parts.window.getGlfwWindow();
    return runMode.isDone() || glfwGetKey(handle, GLFW_KEY_ESCAPE) == GLFW_PRESS || glfwWindowShouldClose(handle) != 0;
}
