/*
 * Brings the demo up, runs its frame loop and takes its graphics down again. init works through a
 * chain in which each step needs the ones before it: configuration, window, resource managers,
 * renderers, scene, camera, input and run mode; the first failure that matters ends it with 1. run
 * may follow only an init that returned 0, because it uses those objects without checking them.
 * Values from the command line win over the configuration, which wins over the built-in defaults.
 */
#include "demo/OstrelDemo.h"

#include "camera/CFirstPersonCamera.h"
#include "debug/CLogger.h"
#include "debug/ProcessAge.h"
#include "demo/CCameraController.h"
#include "demo/CDemoFrame.h"
#include "demo/CRenderOptionKeys.h"
#include "demo/ConfiguredSettings.h"
#include "demo/RenderOptionTable.h"
#include "demo/RunModes.h"
#include "graphics/CDebugInfo.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/profiling/CGpuFrameTimer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "graphics/window/TargetMemory.h"
#include "input/provider/CGlfwInputProvider.h"
#include "io/CLoadBudget.h"
#include "io/model/CModelFolder.h"
#include "resource/core/CResourceManager.h"
#include "resource/core/CResourceReloader.h"
#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"

#include <GLFW/glfw3.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Used when neither the command line nor the configuration gives a valid side.
constexpr int kDefaultWindowWidth = 800;
constexpr int kDefaultWindowHeight = 600;

const glm::vec3 kCameraPosition(0.5f, 0.0f, 0.5f);
const glm::vec3 kCameraTarget(0.0f, 0.0f, 1.0f);
constexpr float kCameraAspectRatio = 4.0f / 3.0f;
constexpr float kCameraNearPlane = 0.01f;
constexpr float kCameraFarPlane = 1000.0f;

} // namespace

// The plain name options is the parameter here, already moved from, so the scene source is given
// this->options. sceneSource is declared after the members passed to it, which are therefore
// constructed by now, though resourceManager and scene stay null until init fills them.
OstrelDemo::OstrelDemo(SCommandLineOptions options)
    : options(std::move(options)), startView{kCameraPosition, kCameraTarget},
      sceneSource({this->options, config, resourceManager, scene, animationControllers, kCameraFieldOfView}) {}

// The input provider was given raw pointers, and members go in reverse order of declaration: the
// camera controller and the option keys are released before the provider, so both are taken off
// its list first. The null checks cover an init that ended early or was never called.
OstrelDemo::~OstrelDemo() {
    if (inputProvider && cameraController) {
        inputProvider->removeInputListener(cameraController.get());
    }
    if (inputProvider && renderOptionKeys) {
        inputProvider->removeInputListener(renderOptionKeys.get());
    }
    // The logger would otherwise keep a pointer to the destroyed overlay store.
    if (debugInfo) {
        CLogger::removeListener(debugInfo.get());
    }
}

int OstrelDemo::init(const std::string& configFile) {
    const std::string logFile = "log/" + getTimestamp() + ".log";
    // A log file that cannot be created costs a warning, not the start.
    if (!CLogger::initLogFile(logFile)) {
        LOG_WARNING("OstrelDemo::init", "Failed to create log file at %s.", logFile.c_str());
    }
    // Registered before the configuration is read, so that warnings from the rest of the start-up
    // reach the overlay's store too.
    debugInfo = std::make_shared<CDebugInfo>();
    CLogger::addListener(debugInfo.get());
    if (!loadConfiguration(configFile) || !applyAssetRoot()) {
        return 1;
    }
    // Set before prefetchImages and initScene, so that the configured budget is in place when the
    // scene's files are loaded.
    CLoadBudget::setDefaultMegabytes(readConfiguredLoadBudget(config, CLoadBudget::kDefaultMegabytes));
    if (!initWindow()) {
        LOG_ERROR("OstrelDemo::init", "Failed to initialize window.");
        return 1;
    }
    const std::shared_ptr<CImagePrefetch> prefetch = sceneSource.prefetchImages();
    // The local pointer keeps the concrete type, since the member is an IResourceManager while the
    // prefetch and the reloader are set up through CResourceManager.
    const auto resources = std::make_shared<CResourceManager>();
    resources->setImagePrefetch(prefetch);
    resourceManager = resources;
    graphicsResourceManager = std::make_shared<CGraphicsResourceManager>();
    // Listening starts before the renderers and the scene are created, so that the resources they
    // add are announced to the graphics side.
    resourceManager->addResourceListener(graphicsResourceManager.get());
    if (!initRenderer()) {
        LOG_ERROR("OstrelDemo::init", "Failed to initialize renderer.");
        return 1;
    }
    if (!initScene()) {
        LOG_ERROR("OstrelDemo::init", "Failed to initialize scene.");
        return 1;
    }
    LOG_INFO("OstrelDemo::init", "Image textures take %.1f MB of GPU memory.",
             static_cast<double>(graphicsResourceManager->getImageTextureBytes()) / (1024.0 * 1024.0));
    // The aspect ratio stays 4:3 until the first framebuffer-size event.
    camera = std::make_shared<CFirstPersonCamera>(startView.position, startView.target, kCameraFieldOfView,
                                                  kCameraAspectRatio, kCameraNearPlane, kCameraFarPlane);
    cameraController = std::make_shared<CCameraController>();
    cameraController->setCamera(camera);
    inputProvider = std::make_unique<CGlfwInputProvider>(window->getGlfwWindow());
    inputProvider->addInputListener(cameraController.get());
    renderOptionKeys = std::make_unique<CRenderOptionKeys>(camera);
    inputProvider->addInputListener(renderOptionKeys.get());
    debugInfoDisplay = std::make_shared<CDebugInfoDisplay>(resourceManager);
    // The prefetch serves the start-up alone: the scene and the overlay's display have been
    // created by now, and the manager lets go of it before the first frame.
    resources->setImagePrefetch(nullptr);
    window->addListener(cameraController.get());
    applyStartRenderSettings(camera->getRenderSettings(), options, config, LOG_SITE("OstrelDemo::applyStartSettings"));
    frameTimer = std::make_unique<CGpuFrameTimer>();
    // The run mode is handed references to the controller, the camera, the window and the timer,
    // so all four must exist first. A null result means that the mode could not start, and init
    // fails.
    runMode = startRunMode(options, *cameraController, *camera, *window, *frameTimer);
    if (!runMode) {
        return 1;
    }
    // A recording renders what the files held at its start.
    resourceReloader = CResourceReloader::start(*resources, options.watchFiles && !options.recording &&
                                                                readConfiguredWatching(config));
    return 0;
}

// The default configuration may be missing; one named on the command line must load.
bool OstrelDemo::loadConfiguration(const std::string& configFile) {
    if (config.load(configFile, EDataFileKind::Configuration)) {
        return true;
    }
    // The reader's own reason, where it has one, is logged before the general message below,
    // whichever way the start then goes.
    if (!config.getRefusal().empty()) {
        LOG_ERROR("OstrelDemo::init", "%s", config.getRefusal().c_str());
    }
    if (options.configFileNamed) {
        LOG_ERROR("OstrelDemo::init", "Failed to load config file %s.", configFile.c_str());
        return false;
    }
    LOG_WARNING("OstrelDemo::init", "Failed to load config file %s, starting with default settings.",
                configFile.c_str());
    return true;
}

bool OstrelDemo::applyAssetRoot() const {
    if (!options.assetRoot) {
        return true;
    }
    std::error_code error;
    // The overload with an error code does not throw: a missing path or one that cannot be
    // examined gives false and ends the start with the same message as a plain file.
    if (!std::filesystem::is_directory(*options.assetRoot, error)) {
        LOG_ERROR("OstrelDemo::init", "The asset root %s is not a folder.", options.assetRoot->c_str());
        return false;
    }
    CModelFolder::setAssetRoot(*options.assetRoot);
    return true;
}

bool OstrelDemo::initWindow() {
    // A second call keeps the existing window and reports success.
    if (window) {
        return true;
    }
    LOG_INFO("OstrelDemo::initWindow", "Initializing application window.");
    // The argument of value_or is evaluated in any case, so a bad side in the configuration is
    // reported even when the command line's side is the one used.
    const int width = options.windowWidth.value_or(readConfiguredWindowSide(config, "width", kDefaultWindowWidth));
    const int height = options.windowHeight.value_or(readConfiguredWindowSide(config, "height", kDefaultWindowHeight));
    const std::string title = config.getValue("window", "title", "Demo");
    LOG_INFO("OstrelDemo::initWindow", "Window width: %u.", static_cast<unsigned int>(width));
    LOG_INFO("OstrelDemo::initWindow", "Window height: %u.", static_cast<unsigned int>(height));
    LOG_INFO("OstrelDemo::initWindow", "Window title: %s.", title.c_str());
    std::string refusal;
    // Checked before the window is created, so that a size whose targets would not fit in memory
    // ends with a message and no window.
    if (!checkTargetMemory(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                           availableMemoryBytes(), refusal)) {
        LOG_ERROR("OstrelDemo::initWindow", "%s", refusal.c_str());
        return false;
    }

    auto created = std::make_shared<CGlfwWindow>();
    if (!created->init(width, height, title, !options.recording)) {
        LOG_ERROR("OstrelDemo::initWindow", "Failed to initialize GLFW window wrapper.");
        return false;
    }
    // The member is set only after init succeeded, so a window that is not null is one that can be
    // used.
    window = created;
    // A recording never waits for a display it does not show; a benchmark measures frames, not the display's rate.
    window->setVsync(!options.recording && options.vsync.value_or(!options.benchmark));
    if (options.fullscreen && !options.recording) {
        window->toggleFullscreen();
    }
    return true;
}

bool OstrelDemo::initRenderer() {
    if (renderer || deferredRenderer || forwardRenderer) {
        LOG_INFO("OstrelDemo::initRenderer", "Renderer already initialized and re-initialization is not supported.");
        return true;
    }
    // The count taken here is subtracted after both renderers exist, which leaves the failures
    // they caused: 1 before and 3 after make 2.
    const std::size_t failedBefore = graphicsResourceManager->getFailedProgramCount();
    LOG_INFO("OstrelDemo::initRenderer", "Initializing deferred renderer.");
    deferredRenderer.reset(CDeferredRenderer::create(resourceManager.get()));
    if (!deferredRenderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize deferred renderer.");
        return false;
    }
    // Unlike the window's sides, the configured budget is read only when the command line gives
    // none.
    const std::uint64_t shadowBudget =
        options.shadowBudgetMegabytes
            ? static_cast<std::uint64_t>(*options.shadowBudgetMegabytes)
            : readConfiguredShadowBudget(config, CDeferredRenderer::kDefaultShadowBudgetMegabytes);
    // The renderer takes bytes: 12 MB become 12582912. The largest configured budget, 1048576 MB,
    // is 2 to the power of 40 bytes and fits easily in 64 bits.
    deferredRenderer->setShadowBudget(shadowBudget * 1024 * 1024);
    LOG_INFO("OstrelDemo::initRenderer", "Shadow budget: %llu MB.", static_cast<unsigned long long>(shadowBudget));
    LOG_INFO("OstrelDemo::initRenderer", "Initializing forward renderer.");
    // Both renderers are created whichever one is chosen below, because the frame loop is given
    // both beside the current one.
    forwardRenderer.reset(CForwardRenderer::create(resourceManager.get()));
    if (!forwardRenderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize forward renderer.");
        return false;
    }
    if (!acceptBuiltInProgramFailures(graphicsResourceManager->getFailedProgramCount() - failedBefore)) {
        return false;
    }
    const std::string type = options.rendererType.value_or(config.getValue("renderer", "type", "forward"));
    LOG_INFO("OstrelDemo::initRenderer", "Initial renderer type set to %s.", type.c_str());
    if (type == "deferred") {
        renderer = deferredRenderer;
    } else {
        if (type != "forward") {
            LOG_WARNING("OstrelDemo::initRenderer", "Invalid renderer type %s specified. Fallback to forward renderer.",
                        type.c_str());
        }
        // Shares ownership with forwardRenderer or, above, with deferredRenderer; no third
        // renderer is created. releaseGraphics has to reset both pointers for that reason.
        renderer = forwardRenderer;
    }
    if (!renderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize renderer.");
        return false;
    }
    return true;
}

// A renderer's own program that does not build leaves its passes undrawn. A recording would write frames without
// them, so it ends here; an interactive run goes on, so that a fix saved to the source takes effect, and shows the
// compiler's message in the overlay.
bool OstrelDemo::acceptBuiltInProgramFailures(std::size_t failed) {
    if (failed == 0) {
        return true;
    }
    if (options.recording) {
        LOG_ERROR("OstrelDemo::initRenderer", "%zu of the renderers' shader programs could not be built.", failed);
        return false;
    }
    LOG_WARNING("OstrelDemo::initRenderer",
                "%zu of the renderers' shader programs could not be built; their passes are skipped until a fix is "
                "saved.",
                failed);
    // Passed to the frame object by runFrames, which comes later.
    overlayAtStart = true;
    return true;
}

bool OstrelDemo::initScene() {
    // Created before either branch, since the scene source fills this scene. A model file named on
    // the command line takes the place of the scene file, and showModel also gets the start view
    // from which init then builds the camera.
    scene = std::make_shared<CScene>();
    if (options.modelFile) {
        if (!sceneSource.showModel(*options.modelFile, startView)) {
            LOG_ERROR("OstrelDemo::initScene", "Failed to show model file %s.", options.modelFile->c_str());
            return false;
        }
        return true;
    }
    const std::string file = sceneSource.sceneFile();
    LOG_INFO("OstrelDemo::initScene", "Loading initial scene from file %s.", file.c_str());
    if (!sceneSource.loadScene(file)) {
        LOG_ERROR("OstrelDemo::initScene", "Failed to load scene file %s.", file.c_str());
        return false;
    }
    return true;
}

void OstrelDemo::updateAnimationControllers(double dt) {
    for (const std::shared_ptr<IAnimationController>& controller : animationControllers) {
        controller->update(static_cast<float>(dt));
    }
}

int OstrelDemo::run() {
    // finish comes while the window and the graphics objects still exist, and its result replaces
    // the loop's as the exit code. run works once: afterwards the renderers are gone and GLFW is
    // down.
    const int result = runMode->finish(runFrames());
    releaseGraphics();
    glfwTerminate();
    return result;
}

// 0, or 1 when the run mode failed to capture a frame.
int OstrelDemo::runFrames() {
    // The frame object is local, so it is destroyed before run calls finish and releaseGraphics,
    // and holds nothing back from their release.
    CDemoFrame frame({*window, *inputProvider, *cameraController, *camera, renderer, deferredRenderer, forwardRenderer,
                      *graphicsResourceManager, *frameTimer, *debugInfo, *debugInfoDisplay, sceneSource, scene,
                      resourceReloader.get()},
                     *runMode, overlayAtStart);
    bool firstFrameShown = false;
    while (frame.waitWhileOutOfSight()) {
        frame.startFrame();
        frame.draw();
        // Captured before the swap, because the back buffer's contents are undefined after it. A
        // failed capture leaves at once, without showing the frame.
        if (!frame.capture()) {
            return 1;
        }
        // The animations advance after the drawing, so the first frame shows their starting state
        // and each step is seen in the next frame. The step comes from the frame object, not
        // straight from the clock.
        if (options.animations) {
            updateAnimationControllers(frame.animationStep());
        }
        window->swapBuffers();
        if (!firstFrameShown) {
            firstFrameShown = true;
            LOG_INFO("OstrelDemo::run", "First frame shown %.3f s after the process started.",
                     secondsSinceProcessStart());
        }
        if (frame.closeFrame()) {
            break;
        }
    }
    return 0;
}

// GPU objects are deleted while their context still exists, before GLFW goes down.
void OstrelDemo::releaseGraphics() {
    debugInfoDisplay.reset();
    // This pointer is a second owner of one of the two renderers; left set, it would keep that
    // renderer alive past glfwTerminate.
    renderer.reset();
    deferredRenderer.reset();
    forwardRenderer.reset();
    // After the renderers, which hold it while they measure.
    frameTimer.reset();
    graphicsResourceManager.reset();
}
