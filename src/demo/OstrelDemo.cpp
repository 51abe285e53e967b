#include "demo/OstrelDemo.h"

#include "demo/ConfiguredExposure.h"

#include "camera/CFirstPersonCamera.h"
#include "camera/IAnimationController.h"
#include "debug/CLogger.h"
#include "debug/ProcessAge.h"
#include "demo/CBenchmark.h"
#include "demo/CCameraController.h"
#include "demo/CFrameRecorder.h"
#include "demo/CHotKey.h"
#include "demo/CModelStage.h"
#include "graphics/CDebugInfo.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/CGpuFrameTimer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "graphics/window/TargetMemory.h"
#include "input/provider/CGlfwInputProvider.h"
#include "io/CSceneLoader.h"
#include "resource/core/CResourceManager.h"
#include "resource/core/CResourceReloader.h"
#include "scene/CScene.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

constexpr double kHotKeyCooldown = 0.3;
constexpr double kCursorKeyCooldown = 0.5;
constexpr double kFpsWindow = 1.0;
constexpr int kDefaultWindowWidth = 800;
constexpr int kDefaultWindowHeight = 600;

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

// "[renderer] shadow_budget", in megabytes: a whole number from one shadow cube up; anything else is reported and
// the default kept.
std::uint64_t configuredShadowBudgetMegabytes(const CIniReader& config) {
    constexpr std::uint64_t kDefault = CDeferredRenderer::kDefaultShadowBudgetMegabytes;
    constexpr std::uint64_t kMinimum = 12;
    constexpr std::uint64_t kMaximum = 1048576;
    const std::string text = config.getValue("renderer", "shadow_budget", "");
    if (text.empty()) {
        return kDefault;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < kMinimum || value > kMaximum) {
        LOG_WARNING("OstrelDemo::initRenderer",
                    "Invalid value %s for shadow_budget in section renderer: a whole number of megabytes from %llu to "
                    "%llu is expected; the default of %llu MB is kept.",
                    text.c_str(), static_cast<unsigned long long>(kMinimum), static_cast<unsigned long long>(kMaximum),
                    static_cast<unsigned long long>(kDefault));
        return kDefault;
    }
    return value;
}

} // namespace

struct OstrelDemo::SFrameState {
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

OstrelDemo::OstrelDemo(SCommandLineOptions options)
    : options(std::move(options)), startView{kCameraPosition, kCameraTarget} {}

OstrelDemo::~OstrelDemo() {
    if (inputProvider && cameraController) {
        inputProvider->removeInputListener(cameraController.get());
    }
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
    if (!loadConfiguration(configFile)) {
        return 1;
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
    inputProvider->addInputListener(cameraController.get());
    debugInfoDisplay = std::make_shared<CDebugInfoDisplay>(resourceManager);
    resources->setImagePrefetch(nullptr);
    window->addListener(cameraController.get());
    applyStartSettings();
    frameTimer = std::make_unique<CGpuFrameTimer>();
    if (options.recording && !initRecording()) {
        return 1;
    }
    if (options.benchmark && !initBenchmark()) {
        return 1;
    }
    initFileWatching(*resources);
    return 0;
}

// The default configuration may be missing; one named on the command line must load.
bool OstrelDemo::loadConfiguration(const std::string& configFile) {
    if (config.load(configFile, EDataFileKind::Configuration)) {
        return true;
    }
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

void OstrelDemo::applyStartSettings() {
    SRenderSettings& settings = camera->getRenderSettings();
    settings.fogType = options.fogType.value_or(settings.fogType);
    settings.fxaa = options.fxaa.value_or(settings.fxaa);
    settings.depthOfField = options.depthOfField.value_or(settings.depthOfField);
    settings.displayMode = options.displayMode.value_or(settings.displayMode);
    settings.ambientOcclusion = options.ambientOcclusion.value_or(settings.ambientOcclusion);
    settings.bloom = options.bloom.value_or(settings.bloom);
    settings.exposure = options.exposure ? *options.exposure : readConfiguredExposure(config, settings.exposure);
}

bool OstrelDemo::initRecording() {
    const SRecordingOptions& recording = *options.recording;
    // A hidden window never gets a first framebuffer-size event, so the camera takes the frame's shape now.
    cameraController->onResize(static_cast<int>(window->getWidth()), static_cast<int>(window->getHeight()));
    long frameCount = recording.frameCount.value_or(0);
    if (!recording.sequenceFile.empty()) {
        if (!startCameraSequence(recording.sequenceFile.c_str())) {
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
    if (!recorder->prepare(recording.overwrite)) {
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

bool OstrelDemo::initBenchmark() {
    const SBenchmarkOptions& settings = *options.benchmark;
    benchmark = std::make_unique<CBenchmark>(settings.file, settings.seconds);
    if (!benchmark->prepare()) {
        return false;
    }
    if (!settings.sequenceFile.empty() &&
        (!cameraController->loadSequence(settings.sequenceFile) || !cameraController->isPlaying())) {
        LOG_ERROR("OstrelDemo::initBenchmark", "Failed to load camera sequence %s for the benchmark.",
                  settings.sequenceFile.c_str());
        return false;
    }
    setPassTiming(true);
    LOG_INFO("OstrelDemo::initBenchmark", "Benchmarking for %g seconds into %s.", settings.seconds,
             settings.file.c_str());
    return true;
}

// The renderers mark their passes for the timer only while someone looks at the times: hidden, it costs nothing.
void OstrelDemo::setPassTiming(bool on) {
    CGpuFrameTimer* timer = on ? frameTimer.get() : nullptr;
    deferredRenderer->setPassProfiler(timer);
    forwardRenderer->setPassProfiler(timer);
}

void OstrelDemo::measureFrame(const SFrameState& frame) {
    if ((frame.timings || benchmark) && frameTimer->endFrame() && benchmark) {
        benchmark->addGpuFrame(frameTimer->getLatest());
    }
}

// The benchmark ends after its time, or with its camera sequence.
bool OstrelDemo::benchmarkDone() const {
    return benchmark &&
           (benchmark->isFinished() || (!options.benchmark->sequenceFile.empty() && !cameraController->isPlaying()));
}

// An interrupted benchmark writes nothing: a file of part of the run would look like a complete one.
int OstrelDemo::finishBenchmark(bool completed) {
    if (!completed) {
        LOG_WARNING("OstrelDemo::finishBenchmark", "Benchmark interrupted, nothing written.");
        return 0;
    }
    frameTimer->finish([this](const CGpuFrameTimer::SFrameTimes& times) { benchmark->addGpuFrame(times); });
    return benchmark->finish() ? 0 : 1;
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
    const int width = options.windowWidth.value_or(configuredWindowSide("width", kDefaultWindowWidth));
    const int height = options.windowHeight.value_or(configuredWindowSide("height", kDefaultWindowHeight));
    const std::string title = config.getValue("window", "title", "Demo");
    LOG_INFO("OstrelDemo::initWindow", "Window width: %u.", static_cast<unsigned int>(width));
    LOG_INFO("OstrelDemo::initWindow", "Window height: %u.", static_cast<unsigned int>(height));
    LOG_INFO("OstrelDemo::initWindow", "Window title: %s.", title.c_str());
    std::string refusal;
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
    window = created;
    // A recording never waits for a display it does not show; a benchmark measures frames, not the display's rate.
    window->setVsync(!options.recording && options.vsync.value_or(!options.benchmark));
    if (options.fullscreen && !options.recording) {
        window->toggleFullscreen();
    }
    return true;
}

// The configuration's sizes take the checks of --size: a bad value is reported and the default used instead.
int OstrelDemo::configuredWindowSide(const char* key, int defaultSide) const {
    if (!config.hasValue("window", key)) {
        return defaultSide;
    }
    const std::string value = config.getValue("window", key, "");
    const std::optional<int> side = parseWindowSide(value);
    if (!side) {
        LOG_WARNING("OstrelDemo::initWindow", "Invalid value %s for %s in section window, using %d.", value.c_str(),
                    key, defaultSide);
        return defaultSide;
    }
    return *side;
}

bool OstrelDemo::initRenderer() {
    if (renderer || deferredRenderer || forwardRenderer) {
        LOG_INFO("OstrelDemo::initRenderer", "Renderer already initialized and re-initialization is not supported.");
        return true;
    }
    const std::size_t failedBefore = graphicsResourceManager->getFailedProgramCount();
    LOG_INFO("OstrelDemo::initRenderer", "Initializing deferred renderer.");
    deferredRenderer.reset(CDeferredRenderer::create(resourceManager.get()));
    if (!deferredRenderer) {
        LOG_ERROR("OstrelDemo::initRenderer", "Failed to initialize deferred renderer.");
        return false;
    }
    const std::uint64_t shadowBudget = options.shadowBudgetMegabytes
                                           ? static_cast<std::uint64_t>(*options.shadowBudgetMegabytes)
                                           : configuredShadowBudgetMegabytes(config);
    deferredRenderer->setShadowBudget(shadowBudget * 1024 * 1024);
    LOG_INFO("OstrelDemo::initRenderer", "Shadow budget: %llu MB.", static_cast<unsigned long long>(shadowBudget));
    LOG_INFO("OstrelDemo::initRenderer", "Initializing forward renderer.");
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
    overlayAtStart = true;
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
        frame.overlay = overlayAtStart;
    }
    if (!recorder && !benchmark) {
        toggleCursor();
    }
    int result = 0;
    bool firstFrameShown = false;
    while (true) {
        if (!recorder && waitWhileOutOfSight()) {
            break;
        }
        // Between frames, so that a reload never meets a half-drawn frame; its time is not part of the frame time.
        if (resourceReloader) {
            resourceReloader->update();
        }
        openDroppedModel();
        const double frameStart = glfwGetTime();
        frame.advanceTimers();
        // A benchmark runs without input: only the camera sequence, if any, moves the camera.
        if (!benchmark) {
            handleHotKeys(frame);
        }
        if (!benchmark || cameraController->isPlaying()) {
            updateCamera(frame);
        }
        drawFrame(frame);
        measureFrame(frame);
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
        if (!benchmark) {
            handleCursorKey(frame);
        }

        // A recording runs on its own clock, so that no frame depends on how long the last one took.
        frame.dt = recorder ? recorder->getFrameStep() : glfwGetTime() - frameStart;
        ++frame.frameCounter;
        if (benchmark) {
            benchmark->addCpuFrame(frame.dt * 1000.0);
        }
        if ((recorder && recorder->isFinished()) || benchmarkDone() ||
            glfwGetKey(handle, GLFW_KEY_ESCAPE) == GLFW_PRESS || glfwWindowShouldClose(handle) != 0) {
            break;
        }
    }
    if (benchmark) {
        result = finishBenchmark(benchmarkDone());
    }
    if (recorder && result == 0) {
        LOG_INFO("OstrelDemo::run", "Recorded %ld frames to %s.", recorder->getFrameCount(),
                 options.recording->directory.c_str());
    }
    releaseGraphics();
    glfwTerminate();
    return result;
}

// An iconified or hidden window sleeps in the event queue until it is shown again, instead of drawing frames that
// nobody sees. The frame time of the last drawn frame is kept, so the time asleep does not jump the animations.
// True when the window was closed meanwhile.
bool OstrelDemo::waitWhileOutOfSight() {
    if (!window->isOutOfSight()) {
        return false;
    }
    GLFWwindow* handle = window->getGlfwWindow();
    LOG_DEBUG("OstrelDemo::waitWhileOutOfSight", "Window out of sight, drawing paused.");
    while (window->isOutOfSight() && glfwWindowShouldClose(handle) == 0) {
        glfwWaitEvents();
    }
    LOG_DEBUG("OstrelDemo::waitWhileOutOfSight", "Window in sight, drawing resumed.");
    return glfwWindowShouldClose(handle) != 0;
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
    if (frame.overlay || frame.timings) {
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
    debugInfo->setValue("Fly speed", std::to_string(cameraController->getFlySpeed()));
    const CDeferredRenderer::SShadowStatistics& shadows = deferredRenderer->getShadowStatistics();
    debugInfo->setValue("Shadow slots", std::to_string(shadows.slotsUsed) + "/" + std::to_string(shadows.slotCount));
    debugInfo->setValue("Lights without shadow", std::to_string(shadows.lightsWithout));
    debugInfo->setValue("Point lights", std::to_string(deferredRenderer->getScenePointLights()) + " in the scene, " +
                                            std::to_string(deferredRenderer->getDrawnPointLights()) + " drawn, " +
                                            std::to_string(deferredRenderer->getCulledPointLights()) + " culled");
    // The keys of the deferred renderer's effects, with what they are set to.
    const SRenderSettings& settings = camera->getRenderSettings();
    char effects[96];
    std::snprintf(effects, sizeof(effects), "O occlusion %s, L bloom %s, -/= exposure %.2f",
                  settings.ambientOcclusion ? "on" : "off", settings.bloom ? "on" : "off",
                  static_cast<double>(settings.exposure));
    debugInfo->setValue("Keys", effects);
    if (!frame.timings) {
        debugInfoDisplay->draw(*debugInfo);
        return;
    }
    const CGpuFrameTimer::SFrameTimes& gpu = frameTimer->getLatest();
    const STimingPage page{frame.dt * 1000.0, gpu.passes.empty() ? nullptr : &gpu};
    debugInfoDisplay->draw(*debugInfo, &page);
}

// GPU objects are deleted while their context still exists, before GLFW goes down.
void OstrelDemo::releaseGraphics() {
    debugInfoDisplay.reset();
    renderer.reset();
    deferredRenderer.reset();
    forwardRenderer.reset();
    // After the renderers, which hold it while they measure.
    frameTimer.reset();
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

// The playback keys are polled only during playback, so with sticky keys a press released while flying would still
// be pending and act on the first playback step. Polling them once as playback starts consumes such a press; a key
// that is really held reads as held again at the next poll.
bool OstrelDemo::startCameraSequence(const char* path) {
    if (!cameraController->loadSequence(path) || !cameraController->isPlaying()) {
        return false;
    }
    heldKeys.poll(*inputProvider, cameraController->getPolledKeys());
    return true;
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
