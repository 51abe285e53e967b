#pragma once

#include "demo/CHotKey.h"

#include <memory>

class CCameraController;
class CDeferredRenderer;
class CForwardRenderer;
class CFrameOverlay;
class CGlfwWindow;
class CScreenshots;
class IRenderer;

// The application's keys, polled once a frame, each with its cooldown: 1 overlay, 2 timing page, F1 cursor,
// F2 / F3 deferred / forward renderer, F5 camera sequence, F12 screenshot, V vsync, F11 full screen. The keys of the
// render settings (F, T, G, R, O, L, K, - and =) are rows of the render option table (RenderOptionTable.cpp), acted
// on by CRenderOptionKeys; flying and playback keys are the camera controller's (CCameraController).
class CHotKeys {
public:
    // What the keys act on, owned by the application; renderer is the active renderer, which F2 and F3 set.
    struct STargets {
        CGlfwWindow& window;
        CCameraController& cameraController;
        CFrameOverlay& overlay;
        CScreenshots& screenshots;
        std::shared_ptr<IRenderer>& renderer;
        const std::shared_ptr<CDeferredRenderer>& deferredRenderer;
        const std::shared_ptr<CForwardRenderer>& forwardRenderer;
    };

    explicit CHotKeys(STargets targets);

    // Runs down the cooldowns by the last frame's time.
    void advance(double dt);
    // Every key but F1, before the frame is drawn.
    void handle();
    // F1, after the frame's window events, so that the cursor changes between frames.
    void handleCursorKey();
    // Capturing or releasing the cursor moves it without the user's doing: mouse look starts again from where it
    // lands.
    void toggleCursor();

private:
    bool triggered(CHotKey& key) const;
    void playCameraSequence();

    STargets targets;
    CHotKey overlayKey;
    CHotKey timingKey;
    CHotKey cursorKey;
    CHotKey deferredKey;
    CHotKey forwardKey;
    CHotKey sequenceKey;
    CHotKey screenshotKey;
    CHotKey vsyncKey;
    CHotKey fullscreenKey;
};
