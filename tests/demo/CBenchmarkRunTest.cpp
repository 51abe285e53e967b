/*
 * Runs benchmarks without a window by feeding them frame durations by hand. A run is created by
 * start, advanced by endFrame until isDone, and closed by finish, which decides from the elapsed
 * time whether the file is written. A start that cannot load its camera sequence gives no run at
 * all.
 */
#include "demo/CBenchmarkRun.h"

#include "demo/CCameraController.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// A benchmark ends once its time has passed; a run that ends before (the user closed the window) writes nothing,
// since a file of part of the run would look like a complete one.
TEST(CBenchmarkRunTest, OnlyARunThatLastedItsTimeWritesItsFile) {
    for (const int frames : {2, 3}) {
        SCOPED_TRACE(testing::Message() << frames << " frames of 0.2 s");
        ScopedTempDir dir;
        // Declared before the run, so the controller and the timer are destroyed after it.
        CCameraController cameraController;
        CGpuFrameTimer frameTimer;
        SBenchmarkOptions options;
        options.seconds = 0.5;
        options.file = "bench.csv";
        std::unique_ptr<CBenchmarkRun> run = CBenchmarkRun::start(options, cameraController, frameTimer);
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->timesPasses());
        for (int frame = 0; frame < frames; ++frame) {
            // Checked before each frame: even ahead of the third, only 0.4 of the 0.5 seconds have
            // passed.
            EXPECT_FALSE(run->isDone());
            run->endFrame(0.2);
        }
        // Two frames give 0.4 s, short of 0.5; three give 0.6 s.
        const bool complete = frames == 3;
        EXPECT_EQ(run->isDone(), complete);

        LogCapture log;
        // The exit code passed in comes back unchanged in both cases, so an interrupted run is
        // only a warning.
        EXPECT_EQ(run->finish(0), 0);
        EXPECT_EQ(std::filesystem::exists("bench.csv"), complete);
        EXPECT_EQ(log.contains("Warning", "CBenchmarkRun::finish", "Benchmark interrupted, nothing written."),
                  !complete)
            << log.dump();
    }
}

TEST(CBenchmarkRunTest, ASequenceThatCannotPlayStopsTheStart) {
    ScopedTempDir dir;
    CCameraController cameraController;
    CGpuFrameTimer frameTimer;
    SBenchmarkOptions options;
    options.sequenceFile = "missing.json";
    LogCapture log;
    EXPECT_EQ(CBenchmarkRun::start(options, cameraController, frameTimer), nullptr);
    EXPECT_TRUE(
        log.contains("Error", "CBenchmarkRun::init", "Failed to load camera sequence missing.json for the benchmark."))
        << log.dump();
}

} // namespace
