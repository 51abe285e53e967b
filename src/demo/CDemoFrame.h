#pragma once

#include "demo/CFrameOverlay.h"
#include "demo/CFrameRate.h"
#include "demo/CHotKeys.h"
#include "demo/CScreenshots.h"
#include "demo/IRunMode.h"
#include "input/provider/CHeldKeys.h"

#include <memory>

class CCameraController;
class CDeferredRenderer;
class CFirstPersonCamera;
class CForwardRenderer;
class CDebugInfo;
class CDebugInfoDisplay;
class CGlfwInputProvider;
class CGlfwWindow;
class CGpuFrameTimer;
class CGraphicsResourceManager;
class CResourceReloader;
class CScene;
class CSceneSource;
class IRenderer;

// The steps of a frame that every run takes (live reload and dropped models between frames, input, camera, drawing
// with the overlay, pass timing, screenshots, frame time), asking the run mode where runs differ. Lives for one run of
// the frame loop, with the state carried from frame to frame; works on the application's subsystems, which outlive
// it.
class CDemoFrame {
public:
    struct SParts {
        CGlfwWindow& window;
        CGlfwInputProvider& inputProvider;
        CCameraController& cameraController;
        CFirstPersonCamera& camera;
        std::shared_ptr<IRenderer>& renderer;
        const std::shared_ptr<CDeferredRenderer>& deferredRenderer;
        const std::shared_ptr<CForwardRenderer>& forwardRenderer;
        CGraphicsResourceManager& graphicsResourceManager;
        CGpuFrameTimer& frameTimer;
        CDebugInfo& debugInfo;
        CDebugInfoDisplay& debugInfoDisplay;
        CSceneSource& sceneSource;
        const std::shared_ptr<CScene>& scene;
        // Null when data files are not watched.
        CResourceReloader* resourceReloader;
    };

    // overlayAtStart is the application's wish to show the overlay from the first frame.
    CDemoFrame(const SParts& parts, IRunMode& runMode, bool overlayAtStart);

    // An iconified or hidden window sleeps in the event queue until it is shown again, when the run mode pauses
    // out of sight; false when the window was closed meanwhile.
    bool waitWhileOutOfSight();
    // Takes changed data files and dropped models, then starts the frame's clock and takes the input.
    void startFrame();
    void draw();
    // Takes the screenshot asked for and what the run mode keeps of the frame; false when that failed.
    bool capture();
    float animationStep() const { return runMode.animationStep(dt); }
    // After the swap: the window's events, the frame time; true when the run is over.
    bool closeFrame();

private:
    void updateCamera();
    void measure();

    SParts parts;
    IRunMode& runMode;
    SInputPolicy input;
    CFrameOverlay overlay;
    CScreenshots screenshots;
    CHotKeys hotKeys;
    CFrameRate frameRate;
    // Kept from frame to frame, so that a steady frame allocates nothing.
    CHeldKeys heldKeys;
    // The last frame's time.
    double dt = 0.0;
    double frameStart = 0.0;
};
