/*
 * Checks how a recording is laid out: how many frames a sequence needs, how they are named and
 * timed, and what prepare does with the target directory before the first frame. The directory
 * tests use relative paths, which name the same places as those given to writeFile, so the
 * temporary directory has to stay alive until the last check.
 */
#include "demo/CFrameRecorder.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// Both ends count, so 42 s at 4 frames a second give 42 * 4 + 1 = 169 frames. An end between two
// frames rounds down: 0.05 s at 30 is 1.5 steps, which leaves the frames at 0 s and 1/30 s.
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
    EXPECT_TRUE(CFrameRecorder("a/b", 30.0, 1).prepare(false));
    directory.writeFile("file", "not a directory");
    LogCapture log;
    EXPECT_FALSE(CFrameRecorder("file/frames", 30.0, 1).prepare(false));
    // Stops the test here if nothing was logged, since entries()[0] below needs an entry.
    ASSERT_EQ(log.entries().size(), 1u) << log.dump();
    EXPECT_EQ(log.entries()[0].level, "Error");
    EXPECT_NE(log.entries()[0].message.find("file/frames"), std::string::npos) << log.dump();
}

TEST(CFrameRecorderTest, FramesOfAnEarlierRecordingAreRefusedOrAllReplaced) {
    const ScopedTempDir directory;
    for (const char* file : {"shots/frame-000000.png", "shots/frame-000042.png", "shots/notes.txt", "shots/frame-x.png",
                             "shots/frame-000001.png.bak"}) {
        directory.writeFile(file, "earlier");
    }
    LogCapture log;
    EXPECT_FALSE(CFrameRecorder("shots", 30.0, 1).prepare(false));
    // Two of the five files count: frame-x.png has no number and the .bak file does not end in
    // .png.
    EXPECT_EQ(log.dump(), "Error|CFrameRecorder::prepare|The recording directory shots holds 2 frames of an earlier "
                          "recording, which would mix with the new ones; remove them or add --overwrite to replace "
                          "them.\n");
    EXPECT_TRUE(std::filesystem::exists("shots/frame-000042.png"));

    EXPECT_TRUE(CFrameRecorder("shots", 30.0, 1).prepare(true));
    EXPECT_FALSE(std::filesystem::exists("shots/frame-000000.png"));
    // Number 42 must go as well, or an old frame would follow the new ones.
    EXPECT_FALSE(std::filesystem::exists("shots/frame-000042.png"));
    for (const char* kept : {"shots/notes.txt", "shots/frame-x.png", "shots/frame-000001.png.bak"}) {
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    }
}

} // namespace
