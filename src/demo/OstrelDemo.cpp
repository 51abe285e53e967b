#include "demo/OstrelDemo.h"

#include "camera/CFirstPersonCamera.h"
#include "camera/IAnimationController.h"
#include "debug/CLogger.h"
#include "demo/CCameraController.h"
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

#include <string>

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
    double overlayKeyTimer = 0.0;
    double cursorKeyTimer = 0.0;
    double deferredKeyTimer = 0.0;
    double forwardKeyTimer = 0.0;
    double sequenceKeyTimer = 0.0;
    double fpsWindowRemaining = kFpsWindow;
    unsigned int frameCounter = 0;
    unsigned int fps = 0;

    void advanceTimers() {
        for (double* timer :
             {&overlayKeyTimer, &cursorKeyTimer, &deferredKeyTimer, &forwardKeyTimer, &sequenceKeyTimer}) {
            *timer -= dt;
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

OstrelDemo::OstrelDemo() = default;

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
    const auto resources = std::make_shared<CResourceManager>();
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
    camera = std::make_shared<CFirstPersonCamera>(kCameraPosition, kCameraTarget, kCameraFieldOfView,
                                                  kCameraAspectRatio, kCameraNearPlane, kCameraFarPlane);
    cameraController = std::make_shared<CCameraController>();
    cameraController->setCamera(camera);
    inputProvider = std::make_unique<CGlfwInputProvider>(window->getGlfwWindow());
    cameraController->setInputProvider(inputProvider.get());
    debugInfoDisplay = std::make_shared<CDebugInfoDisplay>(resourceManager);
    window->addListener(cameraController.get());
    initFileWatching(*resources);
    return 0;
}

void OstrelDemo::initFileWatching(CResourceManager& resources) {
    fileWatching = fileWatching && watchingConfigured(config);
    if (!fileWatching) {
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
    const int width = config.getIntValue("window", "width", 800);
    const int height = config.getIntValue("window", "height", 600);
    const std::string title = config.getValue("window", "title", "Demo");
    // The size is printed as the unsigned value it was read as, so a negative width shows as a large number.
    LOG_INFO("OstrelDemo::initWindow", "Window width: %u.", static_cast<unsigned int>(width));
    LOG_INFO("OstrelDemo::initWindow", "Window height: %u.", static_cast<unsigned int>(height));
    LOG_INFO("OstrelDemo::initWindow", "Window title: %s.", title.c_str());

    auto created = std::make_shared<CGlfwWindow>();
    if (!created->init(width, height, title)) {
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
    const std::string type = config.getValue("renderer", "type", "forward");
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

bool OstrelDemo::initScene() {
    scene = std::make_shared<CScene>();
    const std::string file = config.getValue("scene", "file", "data/scene/test_1.json");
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

void OstrelDemo::updateAnimationControllers(double dt) {
    for (const std::shared_ptr<IAnimationController>& controller : animationControllers) {
        controller->update(static_cast<float>(dt));
    }
}

int OstrelDemo::run() {
    GLFWwindow* handle = window->getGlfwWindow();
    window->toggleCursor();
    SFrameState frame;
    while (true) {
        // Between frames, so that a reload never meets a half-drawn frame; its time is not part of the frame time.
        if (resourceReloader) {
            resourceReloader->update();
        }
        const double frameStart = glfwGetTime();
        frame.advanceTimers();
        handleHotKeys(frame);
        cameraController->update(static_cast<float>(frame.dt));
        renderer->draw(*scene, *camera, *window, *graphicsResourceManager);
        if (frame.overlay) {
            drawOverlay(frame);
        }

        updateAnimationControllers(frame.dt);
        window->swapBuffers();
        glfwPollEvents();
        handleCursorKey(frame);

        frame.dt = glfwGetTime() - frameStart;
        ++frame.frameCounter;
        if (glfwGetKey(handle, GLFW_KEY_ESCAPE) == GLFW_PRESS || glfwWindowShouldClose(handle) != 0) {
            break;
        }
    }
    releaseGraphics();
    glfwTerminate();
    return 0;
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

bool OstrelDemo::keyTriggered(int key, double& cooldownTimer, double cooldown) const {
    if (glfwGetKey(window->getGlfwWindow(), key) != GLFW_PRESS || cooldownTimer > 0.0) {
        return false;
    }
    cooldownTimer = cooldown;
    return true;
}

void OstrelDemo::handleHotKeys(SFrameState& frame) {
    if (keyTriggered(GLFW_KEY_1, frame.overlayKeyTimer, kHotKeyCooldown)) {
        frame.overlay = !frame.overlay;
    }
    if (keyTriggered(GLFW_KEY_F2, frame.deferredKeyTimer, kHotKeyCooldown)) {
        renderer = deferredRenderer;
    }
    if (keyTriggered(GLFW_KEY_F3, frame.forwardKeyTimer, kHotKeyCooldown)) {
        renderer = forwardRenderer;
    }
    if (keyTriggered(GLFW_KEY_F5, frame.sequenceKeyTimer, kHotKeyCooldown)) {
        cameraController->loadSequence(kCameraSequenceFile);
    }
}

void OstrelDemo::handleCursorKey(SFrameState& frame) {
    if (keyTriggered(GLFW_KEY_F1, frame.cursorKeyTimer, kCursorKeyCooldown)) {
        window->toggleCursor();
    }
}
