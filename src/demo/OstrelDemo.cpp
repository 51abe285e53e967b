#include "demo/OstrelDemo.h"

#include "camera/CFirstPersonCamera.h"
#include "debug/CLogger.h"
#include "debug/ProcessAge.h"
#include "demo/CBenchmark.h"
#include "demo/CCameraController.h"
#include "demo/CFrameRecorder.h"
#include "demo/CHotKey.h"
#include "demo/CModelStage.h"
#include "demo/CRenderOptionKeys.h"
#include "demo/OstrelDemoFrameState.h"
#include "demo/RenderOptionTable.h"
#include "graphics/CDebugInfo.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/profiling/CGpuFrameTimer.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "graphics/window/TargetMemory.h"
#include "input/provider/CGlfwInputProvider.h"
#include "resource/core/CResourceManager.h"
#include "resource/core/CResourceReloader.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

const glm::vec3 kCameraPosition(0.5f, 0.0f, 0.5f);
const glm::vec3 kCameraTarget(0.0f, 0.0f, 1.0f);
const char* const kScreenshotDirectory = "screenshots";

} // namespace

OstrelDemo::OstrelDemo(SCommandLineOptions options)
    : options(std::move(options)), startView{kCameraPosition, kCameraTarget} {}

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

        if (options.animations) {
            updateAnimationControllers(animationStep(frame));
        }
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
    char textureMegabytes[32];
    std::snprintf(textureMegabytes, sizeof(textureMegabytes), "%.1f MB",
                  static_cast<double>(graphicsResourceManager->getImageTextureBytes()) / (1024.0 * 1024.0));
    debugInfo->setValue("Texture memory", textureMegabytes);
    const CDeferredRenderer::SShadowStatistics& shadows = deferredRenderer->getShadowStatistics();
    char shadowSlots[64];
    std::snprintf(shadowSlots, sizeof(shadowSlots), "%zu (%.1f of %.0f MB)", shadows.slotsUsed,
                  static_cast<double>(shadows.bytesUsed) / (1024.0 * 1024.0),
                  static_cast<double>(shadows.budgetBytes) / (1024.0 * 1024.0));
    debugInfo->setValue("Shadow slots", shadowSlots);
    debugInfo->setValue("Lights without shadow", std::to_string(shadows.lightsWithout));
    debugInfo->setValue("Point lights", std::to_string(deferredRenderer->getScenePointLights()) + " in the scene, " +
                                            std::to_string(deferredRenderer->getDrawnPointLights()) + " drawn, " +
                                            std::to_string(deferredRenderer->getCulledPointLights()) + " culled");
    // The keys of the deferred renderer's effects, with what they are set to.
    debugInfo->setValue("Keys", renderOptionOverlay(camera->getRenderSettings()));
    if (!frame.timings) {
        debugInfoDisplay->draw(*debugInfo);
        return;
    }
    const CGpuFrameTimer::SFrameTimes& gpu = frameTimer->getLatest();
    const STimingPage page{frame.dt * 1000.0, gpu.passes.empty() ? nullptr : &gpu, frameCounts()};
    debugInfoDisplay->draw(*debugInfo, &page);
}

// The timing page's line of counts: objects drawn and culled, and in the deferred renderer point lights drawn and
// culled and shadows drawn and reused.
std::string OstrelDemo::frameCounts() const {
    const SObjectCounts& objects = renderer->getObjectCounts();
    char counts[128];
    if (renderer != deferredRenderer) {
        std::snprintf(counts, sizeof(counts), "objects %zu (%zu culled)", objects.drawn, objects.culled);
        return counts;
    }
    const CDeferredRenderer::SShadowStatistics& shadows = deferredRenderer->getShadowStatistics();
    std::snprintf(counts, sizeof(counts),
                  "objects %zu (%zu culled)  lights %zu (%zu culled)  shadows %llu (%llu reused)", objects.drawn,
                  objects.culled, deferredRenderer->getDrawnPointLights(), deferredRenderer->getCulledPointLights(),
                  static_cast<unsigned long long>(shadows.drawnInFrame),
                  static_cast<unsigned long long>(shadows.reusedInFrame));
    return counts;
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
