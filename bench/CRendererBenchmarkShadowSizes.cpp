// The shadow-size comparison of ostrel-bench: shadowed point lights with cube faces sized by importance and all of
// the largest side, in one run.
#include "BenchText.h"
#include "CRendererBenchmark.h"

#include <cstring>

// The courtyard with shadowed lights spread from near the camera to its far end, so that their sides differ.
std::string CRendererBenchmark::runShadowSizes(int frames) {
    const CBenchScene variants(showcase);
    // A reference into the camera, so these values hold for all rows and stay set after the run;
    // rows differ only in light count, motion and face sizing.
    SRenderSettings& settings = camera.getRenderSettings();
    settings.fogType = EFogType::ExponentialSquared;
    settings.fxaa = true;
    settings.depthOfField = false;
    settings.ambientOcclusion = false;
    settings.bloom = false;
    std::string table = format("Frames of %dx%d, median of %d after %d warm-up frames; the shadow pass in GPU ms per "
                               "frame (mean); shadows of point lights and the sun, and their bytes.\n\n"
                               "| shadowed point lights | motion | cube faces | frame | shadow pass | lights with a "
                               "shadow | without | shadow memory |\n|---|---|---|---|---|---|---|---|\n",
                               kWidth, kHeight, frames, kWarmUpFrames);
    // Three light counts, two motions and two sizings give 12 rows; the four rows of one light
    // count share a scene.
    for (const std::int64_t lights : kShadowedLights) {
        CScene scene;
        variants.buildManyLights(lights, scene, true);
        for (const bool moving : {false, true}) {
            for (const bool sized : {true, false}) {
                deferred->setShadowSizesByImportance(sized);
                // A new profiler for each row keeps the pass times of one row out of the mean of
                // the next.
                CGpuPassProfiler profiler;
                deferred->setPassProfiler(&profiler);
                const double frame = medianFrameMilliseconds(*deferred, scene, moving, frames, &profiler);
                // The renderer was given a pointer to a local that dies with this iteration, so it
                // must be detached here.
                deferred->setPassProfiler(nullptr);
                const CDeferredRenderer::SShadowStatistics& shadows = deferred->getShadowStatistics();
                table += format("| %lld | %s | %s | %.1f ms | %.1f ms | %zu | %zu | %.1f MB |\n",
                                static_cast<long long>(lights), moving ? "moving" : "still",
                                sized ? "by size on screen" : "all 1024", frame, shadowPassMilliseconds(profiler),
                                shadows.slotsUsed, shadows.lightsWithout,
                                static_cast<double>(shadows.bytesUsed) / (1024.0 * 1024.0));
            }
        }
    }
    // The last row leaves importance sizing off; without this, later frames of the same renderer
    // would keep that setting.
    deferred->setShadowSizesByImportance(true);
    return table;
}

// Takes the first sampled pass whose name reads "shadows": 30 ms over 60 samples gives 0.5. The
// sample check avoids a division by zero, and 0.0 means that no such pass was timed.
double CRendererBenchmark::shadowPassMilliseconds(const CGpuPassProfiler& profiler) {
    for (const CGpuPassProfiler::SPassTime& pass : profiler.getPassTimes()) {
        if (std::strcmp(pass.name, "shadows") == 0 && pass.samples > 0) {
            return pass.totalMilliseconds / pass.samples;
        }
    }
    return 0.0;
}
