/*
 * Fills the on-screen debug text with the frame's figures and draws it, with a timing page added
 * when timings are on. Showing the page and timing the passes are separate switches: showTimings
 * sets both, while setPassTiming can run the timer without a page. The draw call gathers its
 * values from the camera, the resource manager and the renderers, so it belongs after the scene
 * has been drawn, when the object counts are those of the current frame.
 */
#include "demo/CFrameOverlay.h"

#include "camera/CFirstPersonCamera.h"
#include "demo/CCameraController.h"
#include "demo/RenderOptionTable.h"
#include "graphics/CDebugInfo.h"
#include "graphics/CDebugInfoDisplay.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/profiling/CGpuFrameTimer.h"
#include "graphics/resource/CGraphicsResourceManager.h"

#include <cstdio>

CFrameOverlay::CFrameOverlay(const SSources& sources) : sources(sources) {}

void CFrameOverlay::showTimings(bool on) {
    timings = on;
    setPassTiming(on);
}

// Both renderers get the timer, so passes stay timed when the other renderer takes over. Off hands
// them a null pointer. Both renderer pointers are used without a check and must be set.
void CFrameOverlay::setPassTiming(bool on) {
    CGpuFrameTimer* timer = on ? sources.frameTimer : nullptr;
    sources.deferredRenderer->setPassProfiler(timer);
    sources.forwardRenderer->setPassProfiler(timer);
}

void CFrameOverlay::draw(double dt, unsigned int fps, const IRenderer& renderer) {
    // Either switch is enough to go on: with timings on, the values are drawn even when the
    // overlay itself is not shown.
    if (!shown && !timings) {
        return;
    }
    const glm::vec3 position = sources.camera->getPosition();
    sources.debugInfo->setValue("TimeDiff", std::to_string(dt));
    sources.debugInfo->setValue("Camera x", std::to_string(position.x));
    sources.debugInfo->setValue("Camera y", std::to_string(position.y));
    sources.debugInfo->setValue("Camera z", std::to_string(position.z));
    sources.debugInfo->setValue("FPS", std::to_string(fps));
    sources.debugInfo->setValue("Fly speed", std::to_string(sources.cameraController->getFlySpeed()));
    char textureMegabytes[32];
    // Megabytes here are 1024 * 1024 bytes, so 52428800 bytes print as "50.0 MB".
    std::snprintf(textureMegabytes, sizeof(textureMegabytes), "%.1f MB",
                  static_cast<double>(sources.graphicsResourceManager->getImageTextureBytes()) / (1024.0 * 1024.0));
    sources.debugInfo->setValue("Texture memory", textureMegabytes);
    const CDeferredRenderer::SShadowStatistics& shadows = sources.deferredRenderer->getShadowStatistics();
    char shadowSlots[64];
    // Three slots using 6291456 bytes of a 67108864 byte budget print as "3 (6.0 of 64 MB)".
    std::snprintf(shadowSlots, sizeof(shadowSlots), "%zu (%.1f of %.0f MB)", shadows.slotsUsed,
                  static_cast<double>(shadows.bytesUsed) / (1024.0 * 1024.0),
                  static_cast<double>(shadows.budgetBytes) / (1024.0 * 1024.0));
    sources.debugInfo->setValue("Shadow slots", shadowSlots);
    sources.debugInfo->setValue("Lights without shadow", std::to_string(shadows.lightsWithout));
    sources.debugInfo->setValue("Point lights",
                                std::to_string(sources.deferredRenderer->getScenePointLights()) + " in the scene, " +
                                    std::to_string(sources.deferredRenderer->getDrawnPointLights()) + " drawn, " +
                                    std::to_string(sources.deferredRenderer->getCulledPointLights()) + " culled");
    // The keys of the deferred renderer's effects, with what they are set to.
    sources.debugInfo->setValue("Keys", renderOptionOverlay(sources.camera->getRenderSettings()));
    if (!timings) {
        sources.debugInfoDisplay->draw(*sources.debugInfo);
        return;
    }
    const CGpuFrameTimer::SFrameTimes& gpu = sources.frameTimer->getLatest();
    // The frame time goes from seconds to milliseconds, 0.016 becoming 16. Until the timer has
    // passes to report, the page gets a null pointer in place of an empty set of GPU times.
    const STimingPage page{dt * 1000.0, gpu.passes.empty() ? nullptr : &gpu, frameCounts(renderer)};
    sources.debugInfoDisplay->draw(*sources.debugInfo, &page);
}

// The timing page's line of counts: objects drawn and culled, and in the deferred renderer point lights drawn and
// culled and shadows drawn and reused.
std::string CFrameOverlay::frameCounts(const IRenderer& renderer) const {
    const SObjectCounts& objects = renderer.getObjectCounts();
    char counts[128];
    // The address tells which renderer drew the frame. The light and shadow counts belong to the
    // deferred renderer, so for another one they would not describe this frame.
    if (&renderer != sources.deferredRenderer) {
        std::snprintf(counts, sizeof(counts), "objects %zu (%zu culled)", objects.drawn, objects.culled);
        return counts;
    }
    const CDeferredRenderer::SShadowStatistics& shadows = sources.deferredRenderer->getShadowStatistics();
    // The casts make the shadow counts match %llu whatever integer type they are stored in.
    std::snprintf(
        counts, sizeof(counts), "objects %zu (%zu culled)  lights %zu (%zu culled)  shadows %llu (%llu reused)",
        objects.drawn, objects.culled, sources.deferredRenderer->getDrawnPointLights(),
        sources.deferredRenderer->getCulledPointLights(), static_cast<unsigned long long>(shadows.drawnInFrame),
        static_cast<unsigned long long>(shadows.reusedInFrame));
    return counts;
}
