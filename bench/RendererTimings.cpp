// ostrel-bench: renders the showcase scene with each renderer and a few render settings, and prints the mean
// frame time and the GPU time of every pass (GL timer queries) as a Markdown table. Run it from the repository
// root, on a display or under Xvfb: ./build/bench/ostrel-bench [frames]
#include "camera/CFirstPersonCamera.h"
#include "camera/IAnimationController.h"
#include "debug/CLogger.h"
#include "graphics/renderer/CDeferredRenderer.h"
#include "graphics/renderer/CForwardRenderer.h"
#include "graphics/renderer/CGpuPassProfiler.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/CGlfwWindow.h"
#include "io/CSceneLoader.h"
#include "resource/core/CResourceManager.h"
#include "scene/CScene.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWarmUpFrames = 5;

template <typename... Arguments>
std::string format(const char* pattern, Arguments... arguments) {
    char line[512];
    std::snprintf(line, sizeof(line), pattern, arguments...);
    return line;
}

struct SConfiguration {
    const char* name;
    ARenderer* renderer;
    int fogType;
    bool fxaa;
    bool depthOfField;
};

// Sends the log lines of start-up to /dev/null so that the table stands alone on the console.
class CQuietConsole {
public:
    CQuietConsole() : savedOutput(dup(STDOUT_FILENO)) {
        std::cout.flush();
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
    }
    ~CQuietConsole() {
        std::cout.flush();
        if (savedOutput >= 0) {
            dup2(savedOutput, STDOUT_FILENO);
            close(savedOutput);
        }
    }
    CQuietConsole(const CQuietConsole&) = delete;
    CQuietConsole& operator=(const CQuietConsole&) = delete;

private:
    int savedOutput;
};

class CBenchmark {
public:
    bool init() {
        if (!window.init(kWidth, kHeight, "ostrel-bench")) {
            return false;
        }
        resources.addResourceListener(&graphics);
        deferred.reset(CDeferredRenderer::create(&resources));
        forward.reset(CForwardRenderer::create(&resources));
        const CSceneLoader loader(&resources);
        return deferred && forward && loader.load("data/scene/test_1.json", scene, animations);
    }

    // The table, written once every configuration has been measured.
    std::string run(int frames) {
        const SConfiguration configurations[] = {
            {"forward", forward.get(), 0, false, false},
            {"deferred, no post-processing", deferred.get(), 0, false, false},
            {"deferred, FXAA", deferred.get(), 0, true, false},
            {"deferred, FXAA + fog", deferred.get(), 3, true, false},
            {"deferred, FXAA + fog + depth of field", deferred.get(), 3, true, true},
        };
        std::string table =
            format("Frames of %dx%d, mean of %d after %d warm-up frames; GPU times in ms per frame.\n\n", kWidth,
                   kHeight, frames, kWarmUpFrames);
        for (const SConfiguration& configuration : configurations) {
            table += measure(configuration, frames);
        }
        return table;
    }

private:
    std::string measure(const SConfiguration& configuration, int frames) {
        SRenderSettings& settings = camera.getRenderSettings();
        settings.fogType = configuration.fogType;
        settings.fxaa = configuration.fxaa;
        settings.depthOfField = configuration.depthOfField;
        CGpuPassProfiler profiler;
        configuration.renderer->setPassProfiler(&profiler);
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            renderFrame(*configuration.renderer, profiler);
        }
        profiler.reset();
        const double start = glfwGetTime();
        for (int frame = 0; frame < frames; ++frame) {
            renderFrame(*configuration.renderer, profiler);
        }
        const double frameMilliseconds = (glfwGetTime() - start) * 1000.0 / frames;
        configuration.renderer->setPassProfiler(nullptr);

        std::string row = format("| %s | frame %.1f ms |", configuration.name, frameMilliseconds);
        for (const CGpuPassProfiler::SPassTime& pass : profiler.getPassTimes()) {
            if (pass.samples > 0) {
                row += format(" %s %.1f |", pass.name, pass.totalMilliseconds / pass.samples);
            }
        }
        return row + "\n";
    }

    void renderFrame(ARenderer& renderer, CGpuPassProfiler& profiler) {
        renderer.draw(scene, camera, window, graphics);
        glFinish();
        profiler.collect();
        window.swapBuffers();
        glfwPollEvents();
    }

    CGlfwWindow window;
    CResourceManager resources;
    CGraphicsResourceManager graphics;
    std::unique_ptr<CDeferredRenderer> deferred;
    std::unique_ptr<CForwardRenderer> forward;
    CScene scene;
    std::vector<std::shared_ptr<IAnimationController>> animations;
    // A view over the courtyard, where most objects and lights are in sight.
    CFirstPersonCamera camera{glm::vec3(-3.0f, 1.5f, -4.0f),
                              glm::vec3(-2.0f, 0.0f, 6.0f),
                              0.9f,
                              static_cast<float>(kWidth) / kHeight,
                              0.01f,
                              1000.0f};
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    bool ready = false;
    std::string table;
    {
        const CQuietConsole quiet;
        // GL objects are released while the context exists, before GLFW goes down.
        CBenchmark benchmark;
        ready = benchmark.init();
        if (ready) {
            table = benchmark.run(frames);
        }
    }
    glfwTerminate();
    std::fputs(table.c_str(), stdout);
    if (!ready) {
        std::fprintf(stderr, "ostrel-bench: start-up failed; run it from the repository root with a display.\n");
        return 1;
    }
    return 0;
}
