#include "demo/CFrameRecorder.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

TEST(CFrameRecorderTest, FramesOfASequenceRunFromZeroUpToItsLastTimestamp) {
    const struct {
        float lastTime;
        double framesPerSecond;
        long frames;
    } cases[] = {
        {42.0f, 30.0, 1261}, // 0 s, 1/30 s, ..., 42 s: the last frame is the last point
        {42.0f, 4.0, 169},   {0.0f, 30.0, 1}, {0.05f, 30.0, 2},
        {1.0f, 3.0, 4},      {0.1f, 10.0, 2}, // 1/10 s in float is not above the timestamp 0.1f
        {-1.0f, 30.0, 1},                     // a sequence that ends before it starts still shows its start
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countFramesUpTo(c.lastTime, c.framesPerSecond), c.frames)
            << c.lastTime << " s at " << c.framesPerSecond;
    }
}

TEST(CFrameRecorderTest, NamesFramesInOrderAndRunsOnItsOwnClock) {
    CFrameRecorder recorder("shots", 25.0, 2);
    EXPECT_EQ(recorder.getFramePath(0), "shots/frame-000000.png");
    EXPECT_EQ(recorder.getFramePath(123456), "shots/frame-123456.png");
    EXPECT_DOUBLE_EQ(recorder.getFrameTime(), 0.0);
    EXPECT_FLOAT_EQ(recorder.getFrameStep(), 0.04f);
    EXPECT_FALSE(recorder.isFinished());
}

TEST(CFrameRecorderTest, CreatesAMissingDirectoryAndNamesOneItCannotCreate) {
    const ScopedTempDir directory;
    EXPECT_TRUE(CFrameRecorder("a/b", 30.0, 1).prepare());
    directory.writeFile("file", "not a directory");
    LogCapture log;
    EXPECT_FALSE(CFrameRecorder("file/frames", 30.0, 1).prepare());
    ASSERT_EQ(log.entries().size(), 1u) << log.dump();
    EXPECT_EQ(log.entries()[0].level, "Error");
    EXPECT_NE(log.entries()[0].message.find("file/frames"), std::string::npos) << log.dump();
}

} // namespace
