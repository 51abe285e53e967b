#pragma once

#include "graphics/renderer/profiling/CGpuFrameTimer.h"

#include <string>
#include <vector>

// What --benchmark measures: each frame's CPU time and the GPU time of each of its passes. When the run ends, the
// frames go to a CSV file (one row per frame, one column per pass, milliseconds) and a summary of each column
// (minimum, median, maximum) to standard output.
class CBenchmark {
public:
    CBenchmark(std::string csvFile, double seconds);

    // Checks before the run that the CSV file can be written; logs an Error naming it when not.
    bool prepare() const;

    // Frames are counted from 0 in the order they were drawn; GPU times come some frames after their CPU time.
    void addCpuFrame(double milliseconds);
    void addGpuFrame(const CGpuFrameTimer::SFrameTimes& times);
    bool isFinished() const { return elapsedSeconds >= seconds; }

    // The CSV file's content, and the summary table.
    std::string csv() const;
    std::string summary() const;
    // Writes the CSV file and prints the summary; false (after an Error naming the file) when it cannot be written.
    bool finish() const;

private:
    struct SColumn {
        std::string name;
        // One value per frame; frames without a GPU time of this pass hold a negative value.
        std::vector<double> milliseconds;
    };

    SColumn& column(const char* name);

    std::string csvFile;
    double seconds;
    double elapsedSeconds = 0.0;
    std::vector<SColumn> columns;
};
