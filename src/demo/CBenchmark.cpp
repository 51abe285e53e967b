/*
 * Collects frame times in columns that share the frame number as index: the CPU column first, then
 * one per GPU pass in order of first appearance. prepare belongs before the run, the add methods
 * during it and finish at its end, where the columns become the CSV text and the summary. Negative
 * entries mean that nothing was measured.
 */
#include "demo/CBenchmark.h"

#include "debug/CLogger.h"
#include "io/FileWrite.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* kCpuColumn = "cpu";
constexpr double kNoTime = -1.0;

std::string formatMilliseconds(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", milliseconds);
    return text;
}

} // namespace

CBenchmark::CBenchmark(std::string csvFile, double seconds) : csvFile(std::move(csvFile)), seconds(seconds) {
    // The CPU column must stay first: addCpuFrame, csv and finish reach it through
    // columns.front().
    columns.push_back({kCpuColumn, {}});
}

bool CBenchmark::prepare() const {
    std::string error;
    if (!canWriteFile(csvFile, error)) {
        LOG_ERROR("CBenchmark::prepare", "Cannot write the benchmark file %s: %s.", csvFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

void CBenchmark::addCpuFrame(double milliseconds) {
    columns.front().milliseconds.push_back(milliseconds);
    // The run's length is the sum of its frame times, not a clock reading: a 16 ms frame adds
    // 0.016 s.
    elapsedSeconds += milliseconds / 1000.0;
}

void CBenchmark::addGpuFrame(const CGpuFrameTimer::SFrameTimes& times) {
    for (const CGpuFrameTimer::SPassTime& pass : times.passes) {
        std::vector<double>& values = column(pass.name).milliseconds;
        // Frames skipped by this pass are filled with kNoTime. With 3 values and frame 5, the
        // column grows to 6 and entries 3 and 4 stay unmeasured.
        if (values.size() <= times.frame) {
            values.resize(times.frame + 1, kNoTime);
        }
        values[times.frame] = pass.milliseconds;
    }
}

CBenchmark::SColumn& CBenchmark::column(const char* name) {
    for (SColumn& existing : columns) {
        if (existing.name == name) {
            return existing;
        }
    }
    // Adding a column can move the others in memory, so a returned reference holds only until the
    // next new name.
    columns.push_back({name, {}});
    return columns.back();
}

std::string CBenchmark::csv() const {
    std::string text = "frame";
    for (const SColumn& existing : columns) {
        text += "," + existing.name;
    }
    text += "\n";
    // The CPU column sets the number of rows; GPU values for later frames are left out.
    const std::size_t frames = columns.front().milliseconds.size();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        text += std::to_string(frame);
        for (const SColumn& existing : columns) {
            // A missing time becomes an empty cell, which keeps it apart from a measured 0.000.
            const bool measured = frame < existing.milliseconds.size() && existing.milliseconds[frame] >= 0.0;
            text += "," + (measured ? formatMilliseconds(existing.milliseconds[frame]) : std::string());
        }
        text += "\n";
    }
    return text;
}

std::string CBenchmark::summary() const {
    std::string text = "| pass | frames | min ms | median ms | max ms |\n|---|---|---|---|---|\n";
    for (const SColumn& existing : columns) {
        std::vector<double> measured;
        std::copy_if(existing.milliseconds.begin(), existing.milliseconds.end(), std::back_inserter(measured),
                     [](double value) { return value >= 0.0; });
        if (measured.empty()) {
            continue;
        }
        std::sort(measured.begin(), measured.end());
        // For an even count the median is the upper of the two middle values: with 4 values, the
        // third smallest.
        text += "| " + existing.name + " | " + std::to_string(measured.size()) + " | " +
                formatMilliseconds(measured.front()) + " | " + formatMilliseconds(measured[measured.size() / 2]) +
                " | " + formatMilliseconds(measured.back()) + " |\n";
    }
    return text;
}

bool CBenchmark::finish() const {
    std::string error;
    // Written before anything is printed, so a failed write leaves no summary on standard output.
    if (!writeFileReplacing(csvFile, csv(), error)) {
        LOG_ERROR("CBenchmark::finish", "Cannot write the benchmark file %s: %s.", csvFile.c_str(), error.c_str());
        return false;
    }
    std::printf("%s", summary().c_str());
    LOG_INFO("CBenchmark::finish", "Benchmark of %zu frames written to %s.", columns.front().milliseconds.size(),
             csvFile.c_str());
    return true;
}
