#pragma once

#include "demo/CCommandLine.h"
#include "graphics/window/CWindowImageWriter.h"
#include "input/provider/CHeldKeys.h"
#include "io/CIniReader.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class CBenchmark;
class CCameraController;
class CDebugInfo;
class CDebugInfoDisplay;
class CDeferredRenderer;
class CForwardRenderer;
class CFrameRecorder;
class CGpuFrameTimer;
class CHotKey;
class CImagePrefetch;
class CRenderOptionKeys;
class CGraphicsResourceManager;
class IRenderer;
class CFirstPersonCamera;
class CGlfwInputProvider;
class CGlfwWindow;
class CScene;
class IAnimationController;
class CResourceManager;
class CResourceReloader;
class IResourceManager;

// Owns every long-lived subsystem, starts them in a fixed order and drives them once per frame.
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

    // Live reload of changed data files; on unless turned off here (before init) or by "[resources] watch=false".

private:
    struct SFrameState;

    // The field of view is handed to the projection as radians, exactly as given.
    static constexpr float kCameraFieldOfView = 45.0f;

    bool loadConfiguration(const std::string& configFile);
    // The --asset-root folder, which must exist, before any model is read.
    bool applyAssetRoot() const;
    bool acceptBuiltInProgramFailures(std::size_t failed);
    struct SStartView {
        glm::vec3 position;
        glm::vec3 target;
    };

    std::string sceneFile() const;
    bool initModelStage(const std::string& file);
    std::shared_ptr<CScene> stageModel(const std::string& file, SStartView& view) const;
    void releaseReplacedModel(const std::string& shown);
    void openDroppedModel();
    static std::shared_ptr<CImagePrefetch> prefetchImages(const std::string& sceneFile);
    void applyStartSettings();
    bool initRecording();
    bool initBenchmark();
    void setPassTiming(bool on);
    void measureFrame(const SFrameState& frame);
    bool benchmarkDone() const;
    int finishBenchmark(bool completed);
    void showSequenceStart();
    bool waitWhileOutOfSight();
    float cameraStep(const SFrameState& frame) const;
    float animationStep(const SFrameState& frame) const;
    bool captureFrame(SFrameState& frame);
    void saveScreenshot();
    void handleHotKeys(SFrameState& frame);
    void drawFrame(const SFrameState& frame);
    void drawOverlay(const SFrameState& frame);
    std::string frameCounts() const;
    void releaseGraphics();
    void playCameraSequence();
    // Loads and starts a camera sequence; true when it plays.
    bool startCameraSequence(const char* path);
    void updateCamera(const SFrameState& frame);
    void handleCursorKey(SFrameState& frame);
    void toggleCursor();
    bool keyTriggered(CHotKey& key) const;
    void initFileWatching(CResourceManager& resources);

    SCommandLineOptions options;
    CIniReader config;
    SStartView startView;
    std::shared_ptr<IResourceManager> resourceManager;
    // The model on the stage (--model or the last drop); empty while a scene is shown.
    std::string shownModel;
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
    // Kept from frame to frame, so that a steady frame allocates nothing.
    CHeldKeys heldKeys;
    std::shared_ptr<CDebugInfo> debugInfo;
    std::shared_ptr<CDebugInfoDisplay> debugInfoDisplay;
    std::vector<std::shared_ptr<IAnimationController>> animationControllers;
    std::unique_ptr<CFrameRecorder> recorder;
    std::unique_ptr<CGpuFrameTimer> frameTimer;
    std::unique_ptr<CBenchmark> benchmark;
    CWindowImageWriter screenshotWriter;
    unsigned int screenshotCount = 0;
    // Set when the renderers' own programs did not all build, so that their messages are in sight.
    bool overlayAtStart = false;
    // Declared after the resource manager, so that watching stops before the manager goes.
    std::unique_ptr<CResourceReloader> resourceReloader;
};
