#include "CRendererBenchmark.h"

#include "BenchText.h"

#include "resource/scene/CSceneLoader.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The view over the courtyard shows its floor and objects in about half of the frame.
constexpr double kLeastSurfaceShare = 0.1;
// The floor is measured kFloorRounds times beside every row, between its frames, with few repetitions each.
constexpr int kFloorRounds = 3;
constexpr int kFloorRepetitions = 4;
constexpr int kFloorForwardFrames = 4;
// Off-screen full-screen passes every deferred frame runs: illumination, anti-aliasing (or its copy) and fog; the
// display pass copies into the window.
constexpr int kChainFullScreenPasses = 3;
// What depth of field with its blur may cost, in full-screen passes.
constexpr int kDepthOfFieldFullScreenPasses = 2;
// Ambient occlusion: the occlusion and its blur at half the size in each direction (a quarter of the pixels each),
// and the ambient light at full size.
constexpr double kAmbientOcclusionFullScreenPasses = 2 * 0.25 + 1.0;
// Bloom: the bright parts and two blurs at a quarter of the size in each direction (a sixteenth of the pixels each).
constexpr double kBloomFullScreenPasses = 3 * 0.0625;

// The middle of the samples: a frame or pass slowed down by another process on the machine does not move it.
double median(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

} // namespace

bool CRendererBenchmark::init() {
    if (!window.init(kWidth, kHeight, "ostrel-bench")) {
        return false;
    }
    // Its default textures are GL objects: made before the context, they would not exist, and every object would
    // sample an alpha of 0 from texture 0 and be cut away, leaving frames of the sky alone.
    graphics = std::make_unique<CGraphicsResourceManager>();
    resources.addResourceListener(graphics.get());
    floorPasses = std::make_unique<CFloorPasses>();
    deferred.reset(CDeferredRenderer::create(&resources));
    forward.reset(CForwardRenderer::create(&resources));
    const CSceneLoader loader(&resources);
    return deferred && forward && loader.load("data/scene/test_1.json", showcase, animations) &&
           floorPasses->init(kWidth, kHeight) && showsTheShowcase();
}

// Measurements of frames whose objects are all discarded (as when GL objects were made before the context) would
// look plausible and mean nothing: the first frame must show surfaces.
bool CRendererBenchmark::showsTheShowcase() {
    renderFrame(*deferred, showcase, false, 0, nullptr);
    coverage.readDepth(deferred->getDepthImage(), camera.getView(), camera.getProjection());
    if (coverage.surfaceShare() < kLeastSurfaceShare) {
        std::fprintf(stderr, "ostrel-bench: the showcase's frame shows surfaces in %.1f %% of its pixels.\n",
                     coverage.surfaceShare() * 100.0);
        return false;
    }
    return true;
}

const std::vector<CRendererBenchmark::SConfiguration>& CRendererBenchmark::showcaseConfigurations() {
    static const std::vector<SConfiguration> configurations = {
        {"forward", false, EFogType::None, false, false, false},
        {"deferred, no post-processing", true, EFogType::None, false, false, false},
        {"deferred, FXAA", true, EFogType::None, true, false, false},
        {"deferred, FXAA + fog", true, EFogType::ExponentialSquared, true, false, false},
        {"deferred, FXAA + fog + depth of field", true, EFogType::ExponentialSquared, true, true, false},
        {"deferred, FXAA + fog, everything moving", true, EFogType::ExponentialSquared, true, false, true},
        {"deferred, FXAA + fog + ambient occlusion", true, EFogType::ExponentialSquared, true, false, false, true,
         false},
        {"deferred, FXAA + fog + bloom", true, EFogType::ExponentialSquared, true, false, false, false, true},
    };
    return configurations;
}

void CRendererBenchmark::setFieldOfView(float radians) {
    camera.setProjection(radians, static_cast<float>(kWidth) / kHeight, camera.getNearPlane(), camera.getFarPlane());
}

// The table, written once every configuration has been measured.
std::string CRendererBenchmark::run(int frames) {
    const CBenchScene variants(showcase);
    CScene scene;
    variants.build(CBenchScene::count(showcase).pointLights, 1, scene);
    std::string table =
        format("Frames of %dx%d, median of %d after %d warm-up frames; GPU times in ms per frame (mean); "
               "floor: forward frame, shadow targets and full-screen passes, measured beside "
               "each row.\n\n",
               kWidth, kHeight, frames, kWarmUpFrames);
    for (const SConfiguration& configuration : showcaseConfigurations()) {
        const SMeasurement measurement = measure(configuration, scene, frames);
        table += row(configuration, measurement);
    }
    return table + manyLightRows(variants, frames);
}

// One row of the table, measured as in the table; empty for a name that is not one of them.
std::string CRendererBenchmark::runRow(const std::string& name, int frames) {
    for (const SConfiguration& configuration : showcaseConfigurations()) {
        if (name == configuration.name) {
            const CBenchScene variants(showcase);
            CScene scene;
            variants.build(CBenchScene::count(showcase).pointLights, 1, scene);
            return row(configuration, measure(configuration, scene, frames));
        }
    }
    for (const std::int64_t lights : kManyLights) {
        for (const auto shading : {EShading::Tiles, EShading::Volumes}) {
            if (name == manyLightRowName(lights, shading)) {
                return manyLightRow(CBenchScene(showcase), lights, shading, frames);
            }
        }
    }
    return {};
}

// Unshadowed point lights over the courtyard, shaded by tiles and by volumes; the floor adds the lighting of
// exactly the pixels each light reaches.
std::string CRendererBenchmark::manyLightRows(const CBenchScene& variants, int frames) {
    std::string rows;
    for (const std::int64_t lights : kManyLights) {
        for (const auto shading : {EShading::Tiles, EShading::Volumes}) {
            rows += manyLightRow(variants, lights, shading, frames);
        }
    }
    return rows;
}

std::string CRendererBenchmark::manyLightRowName(std::int64_t lights, EShading shading) {
    return format("deferred, FXAA + fog, %lld unshadowed lights, %s", static_cast<long long>(lights),
                  shading == EShading::Tiles ? "tiles" : "volumes");
}

std::string CRendererBenchmark::manyLightRow(const CBenchScene& variants, std::int64_t lights, EShading shading,
                                             int frames) {
    CScene scene;
    variants.buildManyLights(lights, scene);
    const std::string name = manyLightRowName(lights, shading);
    deferred->setPointLightShading(shading);
    const SConfiguration configuration{name.c_str(), true, EFogType::ExponentialSquared, true, false, false};
    std::string text = row(configuration, measure(configuration, scene, frames));
    deferred->setPointLightShading(EShading::Tiles);
    return text;
}

// One CSV line per scene variant and motion: how frame and floor grow with point lights and objects.
std::string CRendererBenchmark::runScaling(int frames) {
    const CBenchScene variants(showcase);
    std::string csv = "point_lights,object_factor,moving,frame_ms,floor_ms,ratio,shadow_reuse,shadowed\n";
    for (const std::int64_t objectFactor : {1, 4, 16}) {
        for (const std::int64_t pointLights : {1, 2, 4, 8}) {
            CScene scene;
            variants.build(pointLights, objectFactor, scene);
            for (const bool moving : {false, true}) {
                const SConfiguration configuration{"", true, EFogType::ExponentialSquared, true, false, moving};
                const SMeasurement measurement = measure(configuration, scene, frames);
                csv += csvLine(pointLights, objectFactor, moving, measurement, true);
            }
        }
    }
    for (const std::int64_t pointLights : kManyLights) {
        CScene scene;
        variants.buildManyLights(pointLights, scene);
        for (const bool moving : {false, true}) {
            const SConfiguration configuration{"", true, EFogType::ExponentialSquared, true, false, moving};
            csv += csvLine(pointLights, 1, moving, measure(configuration, scene, frames), false);
        }
    }
    return csv;
}

std::string CRendererBenchmark::csvLine(std::int64_t pointLights, std::int64_t objectFactor, bool moving,
                                        const SMeasurement& measurement, bool shadowed) {
    return format("%lld,%lld,%d,%.2f,%.2f,%.3f,%.2f,%d\n", static_cast<long long>(pointLights),
                  static_cast<long long>(objectFactor), moving ? 1 : 0, measurement.frameMilliseconds,
                  measurement.floor.total(), measurement.frameMilliseconds / measurement.floor.total(),
                  measurement.shadowReuse, shadowed ? 1 : 0);
}

// Frames and floor are measured in turns, kFloorRounds of each, so that both see the same moments of a machine whose
// speed drifts from second to second: the frame is the median of all frames, the floor the median of the rounds'.
CRendererBenchmark::SMeasurement CRendererBenchmark::measure(const SConfiguration& configuration, CScene& scene,
                                                             int frames) {
    SRenderSettings& settings = camera.getRenderSettings();
    settings.fogType = configuration.fogType;
    settings.fxaa = configuration.fxaa;
    settings.depthOfField = configuration.depthOfField;
    settings.ambientOcclusion = configuration.ambientOcclusion;
    settings.bloom = configuration.bloom;
    ARenderer& renderer = configuration.deferred ? static_cast<ARenderer&>(*deferred) : *forward;
    CGpuPassProfiler profiler;
    renderer.setPassProfiler(&profiler);
    SMeasurement measurement;
    const CDeferredRenderer::SShadowStatistics before = deferred->getShadowStatistics();
    warmUp(renderer, scene, configuration.moving, &profiler);
    std::vector<double> milliseconds;
    std::vector<SFloor> floors;
    for (int round = 0; round < kFloorRounds; ++round) {
        const int first = frames * round / kFloorRounds;
        const int count = std::max(1, frames * (round + 1) / kFloorRounds - first);
        timeFrames(renderer, scene, configuration.moving, first, count, &profiler, milliseconds);
        if (configuration.deferred && round == 0) {
            coverage.readDepth(deferred->getDepthImage(), camera.getView(), camera.getProjection());
        }
        floors.push_back(measureFloor(configuration, scene));
    }
    measurement.frameMilliseconds = median(milliseconds);
    std::sort(floors.begin(), floors.end(), [](const SFloor& a, const SFloor& b) { return a.total() < b.total(); });
    measurement.floor = floors[floors.size() / 2];
    const CDeferredRenderer::SShadowStatistics& after = deferred->getShadowStatistics();
    const auto reused = static_cast<double>(after.reused - before.reused);
    const auto drawn = static_cast<double>(after.drawn - before.drawn);
    measurement.shadowReuse = reused + drawn > 0.0 ? reused / (reused + drawn) : 0.0;
    renderer.setPassProfiler(nullptr);
    measurement.passes = profiler.getPassTimes();
    return measurement;
}

void CRendererBenchmark::warmUp(ARenderer& renderer, CScene& scene, bool moving, CGpuPassProfiler* profiler) {
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        renderFrame(renderer, scene, moving, frame, profiler);
    }
    if (profiler != nullptr) {
        profiler->reset();
    }
}

void CRendererBenchmark::timeFrames(ARenderer& renderer, CScene& scene, bool moving, int first, int count,
                                    CGpuPassProfiler* profiler, std::vector<double>& milliseconds) {
    for (int frame = first; frame < first + count; ++frame) {
        const double start = glfwGetTime();
        renderFrame(renderer, scene, moving, frame, profiler);
        milliseconds.push_back((glfwGetTime() - start) * 1000.0);
    }
}

double CRendererBenchmark::medianFrameMilliseconds(ARenderer& renderer, CScene& scene, bool moving, int frames,
                                                   CGpuPassProfiler* profiler) {
    warmUp(renderer, scene, moving, profiler);
    std::vector<double> milliseconds;
    timeFrames(renderer, scene, moving, 0, frames, profiler, milliseconds);
    return median(milliseconds);
}

// The floor of the configuration on this scene, measured now, beside its frames.
CRendererBenchmark::SFloor CRendererBenchmark::measureFloor(const SConfiguration& configuration, CScene& scene) {
    SFloor floor;
    floor.forwardFrame = medianFrameMilliseconds(*forward, scene, false, kFloorForwardFrames, nullptr);
    if (!configuration.deferred) {
        return floor;
    }
    const CBenchScene::SItemCounts counts = CBenchScene::count(scene);
    const auto shadowedPointLights = static_cast<double>(counts.shadowedPointLights);
    const auto directionalLights = static_cast<double>(counts.directionalLights);
    const double fullScreenPasses = kChainFullScreenPasses + directionalLights +
                                    (configuration.depthOfField ? kDepthOfFieldFullScreenPasses : 0) +
                                    (configuration.ambientOcclusion ? kAmbientOcclusionFullScreenPasses : 0.0) +
                                    (configuration.bloom ? kBloomFullScreenPasses : 0.0);
    floor.shadowCubes = shadowedPointLights * floorPasses->shadowCubeMilliseconds(kFloorRepetitions);
    if (counts.pointLights > counts.shadowedPointLights) {
        floor.lighting =
            floorPasses->gBufferReadMilliseconds(kFloorRepetitions * 2) +
            coverage.coveredScreens(scene, true) * floorPasses->fullScreenLightMilliseconds(kFloorRepetitions);
    }
    floor.shadowMaps = directionalLights * floorPasses->directionalShadowMilliseconds(kFloorRepetitions);
    floor.fullScreenPasses = fullScreenPasses * floorPasses->fullScreenPassMilliseconds(kFloorRepetitions * 2) +
                             floorPasses->windowCopyMilliseconds(kFloorRepetitions * 2);
    return floor;
}

std::string CRendererBenchmark::row(const SConfiguration& configuration, const SMeasurement& measurement) {
    std::string text = format("| %s | frame %.1f ms |", configuration.name, measurement.frameMilliseconds);
    if (configuration.deferred) {
        const SFloor& floor = measurement.floor;
        text += format(" floor %.1f ms (forward %.1f, cubes %.1f, maps %.1f, full-screen %.1f, lighting %.1f) | "
                       "ratio %.2f |",
                       floor.total(), floor.forwardFrame, floor.shadowCubes, floor.shadowMaps, floor.fullScreenPasses,
                       floor.lighting, measurement.frameMilliseconds / floor.total());
        text += format(" shadows reused %.0f %% |", measurement.shadowReuse * 100.0);
    }
    for (const CGpuPassProfiler::SPassTime& pass : measurement.passes) {
        if (pass.samples > 0) {
            text += format(" %s %.1f |", pass.name, pass.totalMilliseconds / pass.samples);
        }
    }
    return text + "\n";
}

void CRendererBenchmark::renderFrame(ARenderer& renderer, CScene& scene, bool moving, int frame,
                                     CGpuPassProfiler* profiler) {
    if (moving) {
        CBenchScene::moveEverything(scene, frame);
    }
    renderer.draw(scene, camera, window, *graphics);
    glFinish();
    if (profiler != nullptr) {
        profiler->collect();
    }
    window.swapBuffers();
    glfwPollEvents();
}
