#include "demo/OstrelDemo.h"

#include "debug/CLogger.h"
#include "demo/CCameraController.h"
#include "demo/OstrelDemoFrameState.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/window/CGlfwWindow.h"
#include "input/provider/CGlfwInputProvider.h"

// The hot keys, polled once per frame, and the camera's share of the input.

namespace {

const char* const kCameraSequenceFile = "data/democam.json";

} // namespace

bool OstrelDemo::keyTriggered(CHotKey& key) const {
    GLFWwindow* handle = window->getGlfwWindow();
    return key.poll([handle](int code) { return glfwGetKey(handle, code); });
}

void OstrelDemo::handleHotKeys(SFrameState& frame) {
    if (keyTriggered(frame.overlayKey)) {
        frame.overlay = !frame.overlay;
        LOG_DEBUG("OstrelDemo::handleHotKeys", "Overlay %s.", frame.overlay ? "shown" : "hidden");
    }
    if (keyTriggered(frame.timingKey)) {
        frame.timings = !frame.timings;
        setPassTiming(frame.timings);
        LOG_DEBUG("OstrelDemo::handleHotKeys", "Timing page %s.", frame.timings ? "shown" : "hidden");
    }
    if (keyTriggered(frame.deferredKey)) {
        renderer = deferredRenderer;
        LOG_DEBUG("OstrelDemo::handleHotKeys", "Switched to the deferred renderer.");
    }
    if (keyTriggered(frame.forwardKey)) {
        renderer = forwardRenderer;
        LOG_DEBUG("OstrelDemo::handleHotKeys", "Switched to the forward renderer.");
    }
    if (keyTriggered(frame.sequenceKey)) {
        playCameraSequence();
    }
    if (keyTriggered(frame.screenshotKey)) {
        frame.screenshotRequested = true;
    }
    if (keyTriggered(frame.vsyncKey)) {
        window->setVsync(!window->isVsyncOn());
        LOG_DEBUG("OstrelDemo::handleHotKeys", "Vsync %s.", window->isVsyncOn() ? "on" : "off");
    }
    if (keyTriggered(frame.fullscreenKey)) {
        window->toggleFullscreen();
        LOG_DEBUG("OstrelDemo::handleHotKeys", "%s.", window->isFullscreen() ? "Full screen" : "Windowed");
    }
}

void OstrelDemo::playCameraSequence() {
    if (startCameraSequence(kCameraSequenceFile)) {
        LOG_DEBUG("OstrelDemo::playCameraSequence", "Playing camera sequence %s.", kCameraSequenceFile);
    }
}

// The playback keys are polled only during playback and the flight keys only outside it; a sticky press left from
// the other mode is dropped by the held keys when they take a key in again.
bool OstrelDemo::startCameraSequence(const char* path) {
    return cameraController->loadSequence(path) && cameraController->isPlaying();
}

void OstrelDemo::updateCamera(const SFrameState& frame) {
    // A benchmark's playback takes no keys either.
    if (!benchmark) {
        heldKeys.poll(*inputProvider, cameraController->getPolledKeys());
    }
    cameraController->update(cameraStep(frame), heldKeys);
}

void OstrelDemo::handleCursorKey(SFrameState& frame) {
    if (keyTriggered(frame.cursorKey)) {
        toggleCursor();
    }
}

// Capturing or releasing the cursor moves it without the user's doing: mouse look starts again from where it lands.
void OstrelDemo::toggleCursor() {
    window->toggleCursor();
    cameraController->resetCursorBaseline();
    LOG_DEBUG("OstrelDemo::toggleCursor", "Cursor %s.", window->isCursorCaptured() ? "captured" : "released");
}
