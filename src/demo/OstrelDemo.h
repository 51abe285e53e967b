#pragma once

#include "demo/CCommandLine.h"
#include "demo/CSceneSource.h"
#include "io/CIniReader.h"

#include <memory>
#include <string>
#include <vector>

class CCameraController;
class CDebugInfo;
class CDebugInfoDisplay;
class CDeferredRenderer;
class CForwardRenderer;
class CGpuFrameTimer;
class CGraphicsResourceManager;
class IRenderer;
class CFirstPersonCamera;
class CGlfwInputProvider;
class CGlfwWindow;
class CScene;
class IAnimationController;
class CResourceManager;
class CRenderOptionKeys;
class CResourceReloader;
class IResourceManager;
class IRunMode;

// Owns every long-lived subsystem, starts them in a fixed order and drives them once per frame; what sets an
// interactive run, a recording and a benchmark apart is its run mode's.
class OstrelDemo {
public:
    explicit OstrelDemo(SCommandLineOptions options = {});
    ~OstrelDemo();
    OstrelDemo(const OstrelDemo&) = delete;
    OstrelDemo& operator=(const OstrelDemo&) = delete;

    // 0 on success, 1 when start-up failed.
    int init(const std::string& configFile);
    // The frame loop; 0 after the user quits or a recording is complete, 1 when a recorded frame cannot be written.
    int run();

    bool initWindow();
    bool initRenderer();
    bool initScene();

    // Advances every animation by the frame time, in list order.
    void updateAnimationControllers(double dt);

private:
    // The field of view is handed to the projection as radians, exactly as given.
    static constexpr float kCameraFieldOfView = 45.0f;

    bool loadConfiguration(const std::string& configFile);
    // The --asset-root folder, which must exist, before any model is read.
    bool applyAssetRoot() const;
    bool acceptBuiltInProgramFailures(std::size_t failed);
    int runFrames();
    void releaseGraphics();

    SCommandLineOptions options;
    CIniReader config;
    SStartView startView;
    std::shared_ptr<IResourceManager> resourceManager;
    std::shared_ptr<CGraphicsResourceManager> graphicsResourceManager;
    std::shared_ptr<CGlfwWindow> window;
    std::shared_ptr<IRenderer> renderer;
    std::shared_ptr<CDeferredRenderer> deferredRenderer;
    std::shared_ptr<CForwardRenderer> forwardRenderer;
    std::shared_ptr<CScene> scene;
    std::shared_ptr<CFirstPersonCamera> camera;
    std::unique_ptr<CGlfwInputProvider> inputProvider;
    std::shared_ptr<CCameraController> cameraController;
    std::unique_ptr<CRenderOptionKeys> renderOptionKeys;
    std::shared_ptr<CDebugInfo> debugInfo;
    std::shared_ptr<CDebugInfoDisplay> debugInfoDisplay;
    std::vector<std::shared_ptr<IAnimationController>> animationControllers;
    CSceneSource sceneSource;
    std::unique_ptr<CGpuFrameTimer> frameTimer;
    // Refers to the camera controller and the frame timer, and is asked nothing once the frame loop has ended.
    std::unique_ptr<IRunMode> runMode;
    // Set when the renderers' own programs did not all build, so that their messages are in sight.
    bool overlayAtStart = false;
    // Declared after the resource manager, so that watching stops before the manager goes.
    std::unique_ptr<CResourceReloader> resourceReloader;
};
