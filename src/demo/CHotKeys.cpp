/*
 * Turns key presses into actions on the window, overlay, renderers, camera and screenshots. Once a
 * frame, advance lowers the cooldowns, handle polls the keys that act before drawing, and
 * handleCursorKey polls the cursor key on its own. Each poll goes through triggered, which gives
 * the CHotKey a reader for the GLFW window. The targets are held as references, so they must
 * outlive this object, and a renderer switch changes the application's own pointer.
 */
#include "demo/CHotKeys.h"

#include "debug/CLogger.h"
#include "demo/CCameraController.h"
#include "demo/CFrameOverlay.h"
#include "demo/CScreenshots.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/window/CGlfwWindow.h"

#include <GLFW/glfw3.h>

#include <utility>

namespace {

// In seconds. A toggle key that is held down flips back and forth at this pace.
constexpr double kHotKeyCooldown = 0.3;
constexpr double kCursorKeyCooldown = 0.5;
const char* const kCameraSequenceFile = "data/democam.json";

} // namespace

CHotKeys::CHotKeys(STargets targets)
    : targets(std::move(targets)), overlayKey(GLFW_KEY_1, kHotKeyCooldown), timingKey(GLFW_KEY_2, kHotKeyCooldown),
      cursorKey(GLFW_KEY_F1, kCursorKeyCooldown), deferredKey(GLFW_KEY_F2, kHotKeyCooldown),
      forwardKey(GLFW_KEY_F3, kHotKeyCooldown), sequenceKey(GLFW_KEY_F5, kHotKeyCooldown),
      screenshotKey(GLFW_KEY_F12, kHotKeyCooldown), vsyncKey(GLFW_KEY_V, kHotKeyCooldown),
      fullscreenKey(GLFW_KEY_F11, kHotKeyCooldown) {}

void CHotKeys::advance(double dt) {
    // A new key must be listed here too: only advance lowers its cooldown, so a key left out would
    // act once and then no more.
    for (CHotKey* key : {&overlayKey, &timingKey, &cursorKey, &deferredKey, &forwardKey, &sequenceKey, &screenshotKey,
                         &vsyncKey, &fullscreenKey}) {
        key->advance(dt);
    }
}

bool CHotKeys::triggered(CHotKey& key) const {
    // Passes a reader rather than a key state because poll may read the key twice, and with sticky
    // keys the two readings can differ.
    GLFWwindow* handle = targets.window.getGlfwWindow();
    return key.poll([handle](int code) { return glfwGetKey(handle, code); });
}

void CHotKeys::handle() {
    CFrameOverlay& overlay = targets.overlay;
    CGlfwWindow& window = targets.window;
    if (triggered(overlayKey)) {
        overlay.setShown(!overlay.isShown());
        LOG_DEBUG("CHotKeys::handle", "Overlay %s.", overlay.isShown() ? "shown" : "hidden");
    }
    if (triggered(timingKey)) {
        overlay.showTimings(!overlay.areTimingsShown());
        LOG_DEBUG("CHotKeys::handle", "Timing page %s.", overlay.areTimingsShown() ? "shown" : "hidden");
    }
    // If both renderer keys act in one frame, the forward renderer stays, since its key is polled
    // second.
    if (triggered(deferredKey)) {
        targets.renderer = targets.deferredRenderer;
        LOG_DEBUG("CHotKeys::handle", "Switched to the deferred renderer.");
    }
    if (triggered(forwardKey)) {
        targets.renderer = targets.forwardRenderer;
        LOG_DEBUG("CHotKeys::handle", "Switched to the forward renderer.");
    }
    if (triggered(sequenceKey)) {
        playCameraSequence();
    }
    if (triggered(screenshotKey)) {
        targets.screenshots.request();
    }
    if (triggered(vsyncKey)) {
        window.setVsync(!window.isVsyncOn());
        LOG_DEBUG("CHotKeys::handle", "Vsync %s.", window.isVsyncOn() ? "on" : "off");
    }
    if (triggered(fullscreenKey)) {
        window.toggleFullscreen();
        LOG_DEBUG("CHotKeys::handle", "%s.", window.isFullscreen() ? "Full screen" : "Windowed");
    }
}

// The playback keys are polled only during playback and the flight keys only outside it; a sticky press left from
// the other mode is dropped by the held keys when they take a key in again.
void CHotKeys::playCameraSequence() {
    CCameraController& controller = targets.cameraController;
    // A sequence that loads without starting to play is not logged as playing.
    if (controller.loadSequence(kCameraSequenceFile) && controller.isPlaying()) {
        LOG_DEBUG("CHotKeys::playCameraSequence", "Playing camera sequence %s.", kCameraSequenceFile);
    }
}

void CHotKeys::handleCursorKey() {
    if (triggered(cursorKey)) {
        toggleCursor();
    }
}

// Called directly, this toggles at once, whatever is left of the key's cooldown.
void CHotKeys::toggleCursor() {
    targets.window.toggleCursor();
    // Comes after the toggle, so that the cursor's jump falls before the new baseline.
    targets.cameraController.resetCursorBaseline();
    LOG_DEBUG("CHotKeys::toggleCursor", "Cursor %s.", targets.window.isCursorCaptured() ? "captured" : "released");
}
