#include "demo/OstrelDemo.h"

#include "camera/CFirstPersonCamera.h"
#include "camera/IAnimationController.h"
#include "debug/CLogger.h"
#include "debug/ProcessAge.h"
#include "demo/CCameraController.h"
#include "demo/CFrameRecorder.h"
#include "demo/CHotKey.h"
#include "demo/CModelStage.h"
#include "graphics/CDebugInfo.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "input/provider/CGlfwInputProvider.h"
#include "io/CSceneLoader.h"
#include "resource/core/CResourceManager.h"
#include "resource/core/CResourceReloader.h"
#include "scene/CScene.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

constexpr double kHotKeyCooldown = 0.3;
constexpr double kCursorKeyCooldown = 0.5;
constexpr double kFpsWindow = 1.0;

// The field of view is handed to the projection as radians, exactly as given.
const glm::vec3 kCameraPosition(0.5f, 0.0f, 0.5f);
const glm::vec3 kCameraTarget(0.0f, 0.0f, 1.0f);
constexpr float kCameraFieldOfView = 45.0f;
constexpr float kCameraAspectRatio = 4.0f / 3.0f;
constexpr float kCameraNearPlane = 0.01f;
constexpr float kCameraFarPlane = 1000.0f;
const char* const kCameraSequenceFile = "data/democam.json";
const char* const kScreenshotDirectory = "screenshots";

// "[resources] watch": only "false" turns watching off; any other value than "true" is reported and ignored.
bool watchingConfigured(const CIniReader& config) {
    const std::string value = config.getValue("resources", "watch", "true");
    if (value == "false") {
        return false;
    }
    if (value != "true") {
        LOG_WARNING("OstrelDemo::initFileWatching",
                    "Invalid value %s for watch in section resources, files are watched.", value.c_str());
    }
    return true;
}

} // namespace

struct OstrelDemo::SFrameState {
    double dt = 0.0;
    bool overlay = false;
    CHotKey overlayKey{GLFW_KEY_1, kHotKeyCooldown};
    CHotKey cursorKey{GLFW_KEY_F1, kCursorKeyCooldown};
    CHotKey deferredKey{GLFW_KEY_F2, kHotKeyCooldown};
    CHotKey forwardKey{GLFW_KEY_F3, kHotKeyCooldown};
    CHotKey sequenceKey{GLFW_KEY_F5, kHotKeyCooldown};
    CHotKey screenshotKey{GLFW_KEY_F12, kHotKeyCooldown};
    bool screenshotRequested = false;
    double fpsWindowRemaining = kFpsWindow;
    unsigned int frameCounter = 0;
    unsigned int fps = 0;

    void advanceTimers() {
        for (CHotKey* key : {&overlayKey, &cursorKey, &deferredKey, &forwardKey, &sequenceKey, &screenshotKey}) {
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

OstrelDemo::OstrelDemo(SCommandLineOptions options)
    : options(std::move(options)), startView{kCameraPosition, kCameraTarget} {}

OstrelDemo::~OstrelDemo() {
    // The logger would otherwise keep a pointer to the destroyed overlay store.
    if (debugInfo) {
        CLogger::removeListener(debugInfo.get());
    }
}

int OstrelDemo::init(const std::string& configFile) {
    const std::string logFile = "log/" + getTimestamp() + ".log";
    if (!CLogger::initLogFile(logFile)) {
        LOG_WARNING("OstrelDemo::init", "Failed to create log file at %s.", logFile.c_str());
    }
    debugInfo = std::make_shared<CDebugInfo>();
    CLogger::addListener(debugInfo.get());
    if (!config.load(configFile)) {
        LOG_WARNING("OstrelDemo::init", "Failed to load config file %s, starting with default settings.",
                    configFile.c_str());
    }
    if (!initWindow()) {
        LOG_ERROR("OstrelDemo::init", "Failed to initialize window.");
        return 1;
    }
    // A model shown on its own has no scene whose images could be decoded ahead.
    const std::shared_ptr<CImagePrefetch> prefetch = prefetchImages(options.modelFile ? std::string() : sceneFile());
    const auto resources = std::make_shared<CResourceManager>();
    resources->setImagePrefetch(prefetch);
    resourceManager = resources;
    graphicsResourceManager = std::make_shared<CGraphicsResourceManager>();
    resourceManager->addResourceListener(graphicsResourceManager.get());
    if (!initRenderer()) {
        LOG_ERROR("OstrelDemo::init", "Failed to initialize renderer.");
        return 1;
    }
    if (!initScene()) {
        LOG_ERROR("OstrelDemo::init", "Failed to initialize scene.");
        return 1;
    }
    // The aspect ratio stays 4:3 until the first framebuffer-size event.
    camera = std::make_shared<CFirstPersonCamera>(startView.position, startView.target, kCameraFieldOfView,
                                                  kCameraAspectRatio, kCameraNearPlane, kCameraFarPlane);
    cameraController = std::make_shared<CCameraController>();
    cameraController->setCamera(camera);
    inputProvider = std::make_unique<CGlfwInputProvider>(window->getGlfwWindow());
    cameraController->setInputProvider(inputProvider.get());
    debugInfoDisplay = std::make_shared<CDebugInfoDisplay>(resourceManager);
    resources->setImagePrefetch(nullptr);
    window->addListener(cameraController.get());
    applyStartSettings();
    if (options.recording && !initRecording()) {
        return 1;
    }
    initFileWatching(*resources);
    return 0;
}

void OstrelDemo::applyStartSettings() {
    SRenderSettings& settings = camera->getRenderSettings();
    settings.fogType = options.fogType.value_or(settings.fogType);
    settings.fxaa = options.fxaa.value_or(settings.fxaa);
    settings.depthOfField = options.depthOfField.value_or(settings.depthOfField);
    settings.displayMode = options.displayMode.value_or(settings.displayMode);
}

bool OstrelDemo::initRecording() {
    const SRecordingOptions& recording = *options.recording;
    // A hidden window never gets a first framebuffer-size event, so the camera takes the frame's shape now.
    cameraController->onResize(static_cast<int>(window->getWidth()), static_cast<int>(window->getHeight()));
    long frameCount = recording.frameCount.value_or(0);
    if (!recording.sequenceFile.empty()) {
        if (!cameraController->loadSequence(recording.sequenceFile) || !cameraController->isPlaying()) {
            LOG_ERROR("OstrelDemo::initRecording", "Failed to load camera sequence %s for recording.",
                      recording.sequenceFile.c_str());
            return false;
        }
        const long sequenceFrames =
            countFramesUpTo(cameraController->getSequence().back().timestamp, recording.framesPerSecond);
        frameCount = recording.frameCount ? std::min(frameCount, sequenceFrames) : sequenceFrames;
        showSequenceStart();
    }
    recorder = std::make_unique<CFrameRecorder>(recording.directory, recording.framesPerSecond, frameCount);
    if (!recorder->prepare()) {
        return false;
    }
    LOG_INFO("OstrelDemo::initRecording", "Recording %ld frames at %g frames per second to %s.", frameCount,
             recording.framesPerSecond, recording.directory.c_str());
    return true;
}

// Playback leaves the camera alone at a sequence's very first timestamp; a recording starting there shows that
// point rather than the start-up view.
void OstrelDemo::showSequenceStart() {
    const SCameraSequencePoint& first = cameraController->getSequence().front();
    if (first.timestamp > 0.0f) {
        return;
    }
    camera->setPositionAndTarget(first.position, first.position + first.direction);
    SRenderSettings& settings = camera->getRenderSettings();
    settings.fogType = first.fog ? 3 : 0;
    settings.fxaa = first.fxaa;
}

void OstrelDemo::initFileWatching(CResourceManager& resources) {
    // A recording renders what the files held at its start.
    const bool watching = options.watchFiles && !options.recording && watchingConfigured(config);
    if (!watching) {
        LOG_INFO("OstrelDemo::initFileWatching", "Data files are not watched for changes.");
        return;
    }
    resourceReloader = std::make_unique<CResourceReloader>(resources);
    LOG_INFO("OstrelDemo::initFileWatching", "Watching %zu data files for changes.",
             resourceReloader->getWatchedFileCount());
}

bool OstrelDemo::initWindow() {
    if (window) {
        return true;
    }
    LOG_INFO("OstrelDemo::initWindow", "Initializing application window.");
    const int width = options.windowWidth.value_or(config.getIntValue("window", "width", 800));
    const int height = options.windowHeight.value_or(config.getIntValue("window", "height", 600));
    const std::string title = config.getValue("window", "title", "Demo");
    // The size is printed as the unsigned value it was read as, so a negative width shows as a large number.
    LOG_INFO("OstrelDemo::initWindow", "Window width: %u.", static_cast<unsigned int>(width));
    LOG_INFO("OstrelDemo::initWindow", "Window height: %u.", static_cast<unsigned int>(height));
    LOG_INFO("OstrelDemo::initWindow", "Window title: %s.", title.c_str());

    auto created = std::make_shared<CGlfwWindow>();
    if (!created->init(width, height, title, !options.recording)) {
        LOG_ERROR("OstrelDemo::initWindow", "Failed to initialize GLFW window wrapper.");
        return false;
    }
    window = created;
    return true;
}

bool OstrelDemo::initRenderer() {
    if (renderer || deferredRenderer || forwardRenderer) {
        LOG_INFO("OstrelDemo::initRenderer", "Renderer already initialized and re-initialization is not supported.");
        return true;
    }
    LOG_INFO("OstrelDemo::initRenderer", "Initializing deferred renderer.");
    deferredRenderer.reset(CDeferredRenderer::create(resourceManager.get()));
    if (!deferredRenderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize deferred renderer.");
        return false;
    }
    LOG_INFO("OstrelDemo::initRenderer", "Initializing forward renderer.");
    forwardRenderer.reset(CForwardRenderer::create(resourceManager.get()));
    if (!forwardRenderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize forward renderer.");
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
        renderer = forwardRenderer;
    }
    if (!renderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize renderer.");
        return false;
    }
    return true;
}

std::string OstrelDemo::sceneFile() const {
    return options.sceneFile.value_or(config.getValue("scene", "file", "data/scene/test_1.json"));
}

// The scene's images and the overlay's font are decoded on a thread of their own while the main thread makes the
// renderers, which the images are not needed for. Started once the window is made: on a two-core machine a second
// busy thread slows the window's creation down by more than the decoding takes.
std::shared_ptr<CImagePrefetch> OstrelDemo::prefetchImages(const std::string& sceneFile) {
    return std::make_shared<CImagePrefetch>([sceneFile] {
        CImagePrefetch::Requests requests{{CDebugInfoDisplay::kFontFile, EColorFormat::RGBA}};
        for (const std::string& material : CSceneLoader::materialFiles(sceneFile)) {
            const CImagePrefetch::Requests named = CResourceManager::imagesNamedBy(material);
            requests.insert(requests.end(), named.begin(), named.end());
        }
        return requests;
    });
}

bool OstrelDemo::initScene() {
    scene = std::make_shared<CScene>();
    if (options.modelFile) {
        return initModelStage(*options.modelFile);
    }
    const std::string file = sceneFile();
    LOG_INFO("OstrelDemo::initScene", "Loading initial scene from file %s.", file.c_str());
    const CSceneLoader loader(resourceManager.get());
    if (!loader.load(file, *scene, animationControllers)) {
        LOG_ERROR("OstrelDemo::initScene", "Failed to load scene file %s.", file.c_str());
        // Controllers of a partial load point into the discarded scene.
        animationControllers.clear();
        scene.reset();
        return false;
    }
    return true;
}

bool OstrelDemo::initModelStage(const std::string& file) {
    scene = stageModel(file, startView);
    if (!scene) {
        LOG_ERROR("OstrelDemo::initScene", "Failed to show model file %s.", file.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<CScene> OstrelDemo::stageModel(const std::string& file, SStartView& view) const {
    auto staged = std::make_shared<CScene>();
    CModelStage stage;
    if (!stage.build(file, kCameraFieldOfView, *resourceManager, *staged)) {
        return nullptr;
    }
    view = {stage.getCameraPosition(), stage.getCameraTarget()};
    return staged;
}

// A model dropped onto the window replaces what is shown, on a stage of its own as with --model; a file that
// cannot be shown leaves the current scene in place.
void OstrelDemo::openDroppedModel() {
    const std::vector<std::string> dropped = window->takeDroppedFiles();
    if (dropped.empty()) {
        return;
    }
    SStartView view;
    std::shared_ptr<CScene> staged = stageModel(dropped.back(), view);
    if (!staged) {
        LOG_ERROR("OstrelDemo::openDroppedModel", "Failed to show model file %s; the scene stays as it was.",
                  dropped.back().c_str());
        return;
    }
    scene = std::move(staged);
    animationControllers.clear();
    camera->setPositionAndTarget(view.position, view.target);
}

void OstrelDemo::updateAnimationControllers(double dt) {
    for (const std::shared_ptr<IAnimationController>& controller : animationControllers) {
        controller->update(static_cast<float>(dt));
    }
}

int OstrelDemo::run() {
    GLFWwindow* handle = window->getGlfwWindow();
    SFrameState frame;
    if (recorder) {
        frame.overlay = options.recording->overlay;
    } else {
        toggleCursor();
    }
    int result = 0;
    bool firstFrameShown = false;
    while (true) {
        // Between frames, so that a reload never meets a half-drawn frame; its time is not part of the frame time.
        if (resourceReloader) {
            resourceReloader->update();
        }
        openDroppedModel();
        const double frameStart = glfwGetTime();
        frame.advanceTimers();
        handleHotKeys(frame);
        cameraController->update(cameraStep(frame));
        drawFrame(frame);
        if (!captureFrame(frame)) {
            result = 1;
            break;
        }

        updateAnimationControllers(animationStep(frame));
        window->swapBuffers();
        if (!firstFrameShown) {
            firstFrameShown = true;
            LOG_INFO("OstrelDemo::run", "First frame shown %.3f s after the process started.",
                     secondsSinceProcessStart());
        }
        glfwPollEvents();
        handleCursorKey(frame);

        // A recording runs on its own clock, so that no frame depends on how long the last one took.
        frame.dt = recorder ? recorder->getFrameStep() : glfwGetTime() - frameStart;
        ++frame.frameCounter;
        if ((recorder && recorder->isFinished()) || glfwGetKey(handle, GLFW_KEY_ESCAPE) == GLFW_PRESS ||
            glfwWindowShouldClose(handle) != 0) {
            break;
        }
    }
    if (recorder && result == 0) {
        LOG_INFO("OstrelDemo::run", "Recorded %ld frames to %s.", recorder->getFrameCount(),
                 options.recording->directory.c_str());
    }
    releaseGraphics();
    glfwTerminate();
    return result;
}

// A recording steps playback to each frame's own time instead of adding up steps, so that float rounding does not
// build up over a long flight and the last frame lands on the sequence's last point.
float OstrelDemo::cameraStep(const SFrameState& frame) const {
    if (!recorder || !cameraController->isPlaying()) {
        return static_cast<float>(frame.dt);
    }
    return static_cast<float>(recorder->getFrameTime()) - cameraController->getPlaybackTime();
}

// Animations advance after the frame is drawn; a recording advances them to the next frame's time, so that frame i
// shows them at i / fps like the camera.
float OstrelDemo::animationStep(const SFrameState& frame) const {
    return recorder ? recorder->getFrameStep() : static_cast<float>(frame.dt);
}

// The back buffer holds the finished frame until the swap, so both screenshots and recorded frames are taken here.
bool OstrelDemo::captureFrame(SFrameState& frame) {
    if (frame.screenshotRequested) {
        frame.screenshotRequested = false;
        saveScreenshot();
    }
    return !recorder || recorder->recordFrame(*window);
}

void OstrelDemo::saveScreenshot() {
    // A failure to create the folder shows up as the failure to write the file, which names it.
    std::error_code ignored;
    std::filesystem::create_directories(kScreenshotDirectory, ignored);
    const std::string path =
        std::string(kScreenshotDirectory) + "/" + getTimestamp() + "-" + std::to_string(++screenshotCount) + ".png";
    if (screenshotWriter.write(*window, path)) {
        LOG_INFO("OstrelDemo::saveScreenshot", "Screenshot saved to %s.", path.c_str());
    }
}

// A minimised window has a framebuffer of 0 x 0: nothing can be drawn into it, and the renderers' targets would
// be made 0 x 0 too. Such frames are skipped; time, the camera and the animations go on as usual.
void OstrelDemo::drawFrame(const SFrameState& frame) {
    if (window->getWidth() == 0 || window->getHeight() == 0) {
        return;
    }
    renderer->draw(*scene, *camera, *window, *graphicsResourceManager);
    if (frame.overlay) {
        drawOverlay(frame);
    }
}

void OstrelDemo::drawOverlay(const SFrameState& frame) {
    const glm::vec3 position = camera->getPosition();
    debugInfo->setValue("TimeDiff", std::to_string(frame.dt));
    debugInfo->setValue("Camera x", std::to_string(position.x));
    debugInfo->setValue("Camera y", std::to_string(position.y));
    debugInfo->setValue("Camera z", std::to_string(position.z));
    debugInfo->setValue("FPS", std::to_string(frame.fps));
    debugInfoDisplay->draw(*debugInfo);
}

// GPU objects are deleted while their context still exists, before GLFW goes down.
void OstrelDemo::releaseGraphics() {
    debugInfoDisplay.reset();
    renderer.reset();
    deferredRenderer.reset();
    forwardRenderer.reset();
    graphicsResourceManager.reset();
}

bool OstrelDemo::keyTriggered(CHotKey& key) const {
    GLFWwindow* handle = window->getGlfwWindow();
    return key.poll([handle](int code) { return glfwGetKey(handle, code); });
}

void OstrelDemo::handleHotKeys(SFrameState& frame) {
    if (keyTriggered(frame.overlayKey)) {
        frame.overlay = !frame.overlay;
        LOG_DEBUG("OstrelDemo::handleHotKeys", "Overlay %s.", frame.overlay ? "shown" : "hidden");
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
}

void OstrelDemo::playCameraSequence() {
    if (cameraController->loadSequence(kCameraSequenceFile) && cameraController->isPlaying()) {
        LOG_DEBUG("OstrelDemo::playCameraSequence", "Playing camera sequence %s.", kCameraSequenceFile);
    }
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
