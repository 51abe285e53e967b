#pragma once

#include "demo/CHotKey.h"
#include "demo/OstrelDemo.h"

#include <GLFW/glfw3.h>

// What the frame loop carries from one frame to the next: the last frame time, the toggles, the hot keys with their
// cool-down and the frame counter behind the frames per second.
struct OstrelDemo::SFrameState {
    static constexpr double kHotKeyCooldown = 0.3;
    static constexpr double kCursorKeyCooldown = 0.5;
    static constexpr double kFpsWindow = 1.0;

    double dt = 0.0;
    bool overlay = false;
    bool timings = false;
    CHotKey overlayKey{GLFW_KEY_1, kHotKeyCooldown};
    CHotKey timingKey{GLFW_KEY_2, kHotKeyCooldown};
    CHotKey cursorKey{GLFW_KEY_F1, kCursorKeyCooldown};
    CHotKey deferredKey{GLFW_KEY_F2, kHotKeyCooldown};
    CHotKey forwardKey{GLFW_KEY_F3, kHotKeyCooldown};
    CHotKey sequenceKey{GLFW_KEY_F5, kHotKeyCooldown};
    CHotKey screenshotKey{GLFW_KEY_F12, kHotKeyCooldown};
    CHotKey vsyncKey{GLFW_KEY_V, kHotKeyCooldown};
    CHotKey fullscreenKey{GLFW_KEY_F11, kHotKeyCooldown};
    bool screenshotRequested = false;
    double fpsWindowRemaining = kFpsWindow;
    unsigned int frameCounter = 0;
    unsigned int fps = 0;

    void advanceTimers() {
        for (CHotKey* key : {&overlayKey, &timingKey, &cursorKey, &deferredKey, &forwardKey, &sequenceKey,
                             &screenshotKey, &vsyncKey, &fullscreenKey}) {
            key->advance(dt);
        }
        fpsWindowRemaining -= dt;
        // Adding rather than assigning keeps the counting windows from drifting.
        if (fpsWindowRemaining < 0.0) {
            fpsWindowRemaining += kFpsWindow;
            fps = frameCounter;
            frameCounter = 0;
        }
    }
};
