/*
 * Collects CPU times frame by frame and GPU pass times by frame number, then prints them as a CSV
 * table and as a summary with minimum, median and maximum. CPU frames alone decide when the
 * benchmark is finished.
 */
#include "demo/CBenchmark.h"

#include <gtest/gtest.h>

namespace {

CGpuFrameTimer::SFrameTimes gpuFrame(std::uint64_t frame, std::vector<CGpuFrameTimer::SPassTime> passes) {
    CGpuFrameTimer::SFrameTimes times;
    times.frame = frame;
    times.passes = std::move(passes);
    return times;
}

TEST(CBenchmarkTest, RowsPerFrameColumnsPerPassAndTheSummaryOfEachColumn) {
    // The duration is in seconds but frame times are in milliseconds: 0.035 s is 35 ms, passed by
    // the second frame at 10 + 30 = 40.
    CBenchmark benchmark("b.csv", 0.035);
    for (const double milliseconds : {10.0, 30.0}) {
        EXPECT_FALSE(benchmark.isFinished());
        benchmark.addCpuFrame(milliseconds);
    }
    benchmark.addGpuFrame(gpuFrame(1, {{"geometry", 2.0}, {"shadows", 0.5}}));
    benchmark.addCpuFrame(20.0);
    EXPECT_TRUE(benchmark.isFinished()) << "60 ms of 35 have passed";
    // GPU times come frames later, in any order; a pass a frame did not run leaves its cell empty.
    benchmark.addGpuFrame(gpuFrame(0, {{"geometry", 1.0}}));
    benchmark.addGpuFrame(gpuFrame(2, {{"geometry", 4.0}, {"shadows", 0.25}}));

    EXPECT_EQ(benchmark.csv(), "frame,cpu,geometry,shadows\n"
                               "0,10.000,1.000,\n"
                               "1,30.000,2.000,0.500\n"
                               "2,20.000,4.000,0.250\n");
    // Empty cells are not counted as zero: shadows has 2 frames, not 3. With an even count the
    // median is the upper middle value, here 0.500 of 0.250 and 0.500.
    EXPECT_EQ(benchmark.summary(), "| pass | frames | min ms | median ms | max ms |\n|---|---|---|---|---|\n"
                                   "| cpu | 3 | 10.000 | 20.000 | 30.000 |\n"
                                   "| geometry | 3 | 1.000 | 2.000 | 4.000 |\n"
                                   "| shadows | 2 | 0.250 | 0.500 | 0.500 |\n");
}

} // namespace
