#pragma once

#include "CBenchScene.h"
#include "CFloorPasses.h"
#include "CLightCoverage.h"
#include "camera/CFirstPersonCamera.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/profiling/CGpuPassProfiler.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "resource/core/CResourceManager.h"
#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The measurements of ostrel-bench: frame times, per-pass GPU times and the floor of each frame, measured side by
// side on the showcase and on variants of it, in one window of a fixed size.
class CRendererBenchmark {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // Frames drawn before the measured ones of every row.
    static constexpr int kWarmUpFrames = 5;

    // Opens the window, makes both renderers and the floor passes, and loads the showcase.
    bool init();
    // The table, written once every configuration has been measured.
    std::string run(int frames);
    // One row of the table, named as in the table; empty when no row has that name.
    std::string runRow(const std::string& name, int frames);
    // The camera's vertical field of view (0.9 radians unless set), so that a row can be measured through another
    // program's view.
    void setFieldOfView(float radians);
    // One CSV line per scene variant and motion: how frame and floor grow with point lights and objects.
    std::string runScaling(int frames);
    // Shadowed point lights near and far, with cube faces sized by the lights' size on screen and all of the largest
    // side: frame, shadow pass, lights with a shadow and the shadows' memory, as a table.
    std::string runShadowSizes(int frames);

private:
    struct SConfiguration {
        const char* name;
        bool deferred;
        EFogType fogType;
        bool fxaa;
        bool depthOfField;
        bool moving;
        bool ambientOcclusion = false;
        bool bloom = false;
    };

    struct SFloor {
        double forwardFrame = 0.0;
        double shadowCubes = 0.0;
        double shadowMaps = 0.0;
        double fullScreenPasses = 0.0;
        // Point lights without a shadow: one read of the geometry buffer, and each light over the pixels it reaches.
        double lighting = 0.0;

        double total() const { return forwardFrame + shadowCubes + shadowMaps + fullScreenPasses + lighting; }
    };

    struct SMeasurement {
        double frameMilliseconds = 0.0;
        // Of the shadow maps and cubes the measured frames needed, the share drawn in an earlier frame and used again.
        double shadowReuse = 0.0;
        std::vector<CGpuPassProfiler::SPassTime> passes;
        SFloor floor;
    };

    static const std::vector<SConfiguration>& showcaseConfigurations();
    bool showsTheShowcase();

    // Unshadowed point lights over the courtyard, shaded by tiles and by volumes; the floor adds the lighting of
    // exactly the pixels each light reaches.
    std::string manyLightRows(const CBenchScene& variants, int frames);
    using EShading = CDeferredRenderer::EPointLightShading;
    static std::string manyLightRowName(std::int64_t lights, EShading shading);
    std::string manyLightRow(const CBenchScene& variants, std::int64_t lights, EShading shading, int frames);

    static constexpr std::int64_t kManyLights[] = {16, 64, 256, 1024};
    static constexpr std::int64_t kShadowedLights[] = {16, 64, 256};

    // The GPU time of the frame's shadow pass, mean per frame.
    static double shadowPassMilliseconds(const CGpuPassProfiler& profiler);

    static std::string csvLine(std::int64_t pointLights, std::int64_t objectFactor, bool moving,
                               const SMeasurement& measurement, bool shadowed);
    SMeasurement measure(const SConfiguration& configuration, CScene& scene, int frames);
    // Draws the frames before the measured ones, then forgets the passes they timed.
    void warmUp(ARenderer& renderer, CScene& scene, bool moving, CGpuPassProfiler* profiler);
    // Draws count frames from the given frame number on, adding each one's wall time.
    void timeFrames(ARenderer& renderer, CScene& scene, bool moving, int first, int count, CGpuPassProfiler* profiler,
                    std::vector<double>& milliseconds);
    double medianFrameMilliseconds(ARenderer& renderer, CScene& scene, bool moving, int frames,
                                   CGpuPassProfiler* profiler);
    // The floor of the configuration on this scene, measured now, beside its frames.
    SFloor measureFloor(const SConfiguration& configuration, CScene& scene);
    static std::string row(const SConfiguration& configuration, const SMeasurement& measurement);
    void renderFrame(ARenderer& renderer, CScene& scene, bool moving, int frame, CGpuPassProfiler* profiler);

    CGlfwWindow window;
    CResourceManager resources;
    // Made once the window's context exists, like the floor passes.
    std::unique_ptr<CGraphicsResourceManager> graphics;
    std::unique_ptr<CDeferredRenderer> deferred;
    std::unique_ptr<CForwardRenderer> forward;
    CScene showcase;
    std::vector<std::shared_ptr<IAnimationController>> animations;
    // Made once the window's context exists.
    std::unique_ptr<CFloorPasses> floorPasses;
    CLightCoverage coverage;
    // A view over the courtyard, where most objects and lights are in sight.
    CFirstPersonCamera camera{glm::vec3(-3.0f, 1.5f, -4.0f),
                              glm::vec3(-2.0f, 0.0f, 6.0f),
                              0.9f,
                              static_cast<float>(kWidth) / kHeight,
                              0.01f,
                              1000.0f};
};
