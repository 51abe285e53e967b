#include "demo/OstrelDemo.h"

#include "support/GLCallCounter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <epoxy/gl.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedGLCallCounter;
using testing_support::ScopedTempDir;

namespace {

using Size = std::pair<int, int>;

const Size kRestoredSize = {200, 150};

// Records the size of every viewport the program sets and ends the frame loop once a frame is drawn at the
// restored window size.
struct ViewportRecorder {
    static void EPOXY_CALLSPEC record(GLint x, GLint y, GLsizei width, GLsizei height) {
        sizes.emplace_back(width, height);
        if (sizes.back() == kRestoredSize) {
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        }
        driver(x, y, width, height);
    }

    static inline std::vector<Size> sizes;
    static inline GLFWwindow* window = nullptr;
    static inline PFNGLVIEWPORTPROC driver = nullptr;
};

// GLFW hands a minimised window's framebuffer size of 0 x 0 to the callback the program installed.
void reportFramebufferSize(GLFWwindow* window, int width, int height) {
    const GLFWframebuffersizefun installed = glfwSetFramebufferSizeCallback(window, nullptr);
    glfwSetFramebufferSizeCallback(window, installed);
    installed(window, width, height);
}

TEST(OstrelDemoTest, FramesOfAMinimisedWindowAreSkippedAndDrawingResumesAtTheRestoredSize) {
    ScopedTempDir dir;
    dir.copyFromSource("data");
    dir.writeFile("data/demo.ini", "[window]\nwidth=160\nheight=120\n[renderer]\ntype=deferred\n");
    OstrelDemo demo;
    ASSERT_EQ(demo.init("data/demo.ini"), 0);

    ViewportRecorder::window = glfwGetCurrentContext();
    ViewportRecorder::driver = reinterpret_cast<PFNGLVIEWPORTPROC>(glfwGetProcAddress("glViewport"));
    const PFNGLVIEWPORTPROC saved = epoxy_glViewport;
    epoxy_glViewport = &ViewportRecorder::record;
    reportFramebufferSize(ViewportRecorder::window, 0, 0);
    // The first frame runs at 0 x 0; the new size arrives with the window events of a later one.
    glfwSetWindowSize(ViewportRecorder::window, kRestoredSize.first, kRestoredSize.second);

    LogCapture log;
    EXPECT_EQ(demo.run(), 0);
    epoxy_glViewport = saved;

    const std::vector<Size>& sizes = ViewportRecorder::sizes;
    EXPECT_EQ(std::count_if(sizes.begin(), sizes.end(), [](const Size& size) { return size.first * size.second == 0; }),
              0);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), kRestoredSize), sizes.end());
    for (const auto& entry : log.entries()) {
        EXPECT_NE(entry.level, "Error") << entry.function << ": " << entry.message;
    }
}

// Re-opening the X display right after the last run's glfwTerminate fails now and then under Xvfb: GLFW is
// initialised here with retries, and the program's own glfwInit finds it ready.
void initGlfwWithRetries() {
    for (int attempt = 0; attempt < 20 && glfwInit() == GLFW_FALSE; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The passes are timed only while someone looks at the times: a run with the timing page hidden (as it starts)
// begins no timer query in its frame, a benchmark run begins them in its first one.
TEST(OstrelDemoTest, OnlyAMeasuringRunBeginsTimerQueries) {
    for (const bool benchmark : {false, true}) {
        SCOPED_TRACE(benchmark ? "benchmark" : "timing page hidden");
        ScopedTempDir dir;
        dir.copyFromSource("data");
        dir.writeFile("data/demo.ini", "[window]\nwidth=160\nheight=120\n[renderer]\ntype=deferred\n");
        SCommandLineOptions options;
        options.watchFiles = false;
        if (benchmark) {
            options.benchmark = SBenchmarkOptions{};
            options.benchmark->seconds = 1000.0;
        }
        initGlfwWithRetries();
        OstrelDemo demo(options);
        ASSERT_EQ(demo.init("data/demo.ini"), 0);
        // The loop ends after its first frame.
        glfwSetWindowShouldClose(glfwGetCurrentContext(), GLFW_TRUE);
        const ScopedGLCallCounter<epoxy_glBeginQuery> begun("glBeginQuery");
        EXPECT_EQ(demo.run(), 0);
        EXPECT_EQ(begun.count() > 0, benchmark) << begun.count() << " timer queries begun";
    }
}

} // namespace
