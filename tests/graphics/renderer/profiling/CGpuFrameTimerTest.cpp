/*
 * Draws small frames of timed passes on a real GL context and checks when the timer hands their
 * results out. The fixture owns the timer and marks the passes, and the tests call endFrame()
 * after each frame. Times arrive late, so one test counts what completes along the way and
 * collects the rest with finish(), while the other checks that a warmed-up timer creates no more
 * query objects.
 */
#include "graphics/renderer/profiling/CGpuFrameTimer.h"

#include "support/GLCallCounter.h"
#include "support/GLTestContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ScopedGLCallCounter;

namespace {

class CGpuFrameTimerTest : public testing_support::GLTest {
protected:
    // A frame of three marked passes; "shadows" runs twice, as it does once per light.
    void drawFrame() {
        for (const char* name : {"shadows", "geometry", "shadows"}) {
            timer.beginPass(name);
            glClear(GL_COLOR_BUFFER_BIT);
            timer.endPass();
        }
    }

    CGpuFrameTimer timer;
};

TEST_F(CGpuFrameTimerTest, FrameTimesArriveSomeFramesLaterWithRepeatedPassesSummed) {
    std::vector<std::uint64_t> completed;
    for (int frame = 0; frame < 6; ++frame) {
        drawFrame();
        if (timer.endFrame()) {
            completed.push_back(timer.getLatest().frame);
        }
    }
    // Six frames were drawn but only three have completed by now; finish() below hands out the
    // remaining 3, 4 and 5, oldest first.
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{0, 1, 2}));
    const CGpuFrameTimer::SFrameTimes& latest = timer.getLatest();
    ASSERT_EQ(latest.passes.size(), 2u);
    EXPECT_STREQ(latest.passes[0].name, "shadows");
    EXPECT_STREQ(latest.passes[1].name, "geometry");
    EXPECT_GT(latest.passes[0].milliseconds, 0.0);
    EXPECT_GT(latest.passes[1].milliseconds, 0.0);

    std::vector<std::uint64_t> finished;
    timer.finish([&finished](const CGpuFrameTimer::SFrameTimes& times) { finished.push_back(times.frame); });
    EXPECT_EQ(finished, (std::vector<std::uint64_t>{3, 4, 5}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CGpuFrameTimerTest, SteadyFramesMakeNoQueries) {
    // Warm-up before the counter exists, so that queries generated during the first frames are not
    // counted.
    for (std::size_t frame = 0; frame < CGpuFrameTimer::kFramesInFlight; ++frame) {
        drawFrame();
        timer.endFrame();
    }
    const ScopedGLCallCounter<epoxy_glGenQueries> generated("glGenQueries");
    for (int frame = 0; frame < 8; ++frame) {
        drawFrame();
        timer.endFrame();
    }
    EXPECT_EQ(generated.count(), 0);
}

} // namespace
