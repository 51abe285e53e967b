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

CFrameOverlay::CFrameOverlay(const SSources& sources)
    : debugInfo(sources.debugInfo), debugInfoDisplay(sources.debugInfoDisplay), camera(sources.camera),
      cameraController(sources.cameraController), graphicsResourceManager(sources.graphicsResourceManager),
      deferredRenderer(sources.deferredRenderer), forwardRenderer(sources.forwardRenderer),
      frameTimer(sources.frameTimer) {}

void CFrameOverlay::showTimings(bool on) {
    timings = on;
    setPassTiming(on);
}

void CFrameOverlay::setPassTiming(bool on) {
    CGpuFrameTimer* timer = on ? frameTimer : nullptr;
    deferredRenderer->setPassProfiler(timer);
    forwardRenderer->setPassProfiler(timer);
}

void CFrameOverlay::draw(double dt, unsigned int fps, const IRenderer& renderer) {
    if (!shown && !timings) {
        return;
    }
    const glm::vec3 position = camera->getPosition();
    debugInfo->setValue("TimeDiff", std::to_string(dt));
    debugInfo->setValue("Camera x", std::to_string(position.x));
    debugInfo->setValue("Camera y", std::to_string(position.y));
    debugInfo->setValue("Camera z", std::to_string(position.z));
    debugInfo->setValue("FPS", std::to_string(fps));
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
    if (!timings) {
        debugInfoDisplay->draw(*debugInfo);
        return;
    }
    const CGpuFrameTimer::SFrameTimes& gpu = frameTimer->getLatest();
    const STimingPage page{dt * 1000.0, gpu.passes.empty() ? nullptr : &gpu, frameCounts(renderer)};
    debugInfoDisplay->draw(*debugInfo, &page);
}

// The timing page's line of counts: objects drawn and culled, and in the deferred renderer point lights drawn and
// culled and shadows drawn and reused.
std::string CFrameOverlay::frameCounts(const IRenderer& renderer) const {
    const SObjectCounts& objects = renderer.getObjectCounts();
    char counts[128];
    if (&renderer != deferredRenderer) {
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
