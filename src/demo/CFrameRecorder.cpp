#include "demo/CFrameRecorder.h"

#include "debug/CLogger.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

namespace {

constexpr long kMaxFrames = 10000000;
constexpr std::chrono::seconds kReportInterval(1);

std::string formatDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        return "--:--";
    }
    const long total = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof(text), "%ld:%02ld", total / 60, total % 60);
    return text;
}

} // namespace

CFrameRecorder::CFrameRecorder(std::string directory, double framesPerSecond, long frameCount)
    : directory(std::move(directory)), framesPerSecond(framesPerSecond), frameCount(frameCount),
      interactiveConsole(isatty(STDOUT_FILENO) == 1), started(std::chrono::steady_clock::now()), lastReport(started) {}

bool CFrameRecorder::prepare() {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory, error)) {
        LOG_ERROR("CFrameRecorder::prepare", "Failed to create the recording directory %s: %s.", directory.c_str(),
                  error ? error.message().c_str() : "not a directory");
        return false;
    }
    started = std::chrono::steady_clock::now();
    lastReport = started;
    return true;
}

std::string CFrameRecorder::getFramePath(long index) const {
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06ld.png", index);
    return directory + "/" + name;
}

bool CFrameRecorder::recordFrame(IWindow& window) {
    if (!writer.write(window, getFramePath(frameIndex))) {
        if (interactiveConsole) {
            std::cout << std::endl;
        }
        return false;
    }
    ++frameIndex;
    reportProgress();
    return true;
}

// On a terminal the line is rewritten in place every frame; in a file or pipe one line a second is enough.
void CFrameRecorder::reportProgress() {
    const auto now = std::chrono::steady_clock::now();
    if (!interactiveConsole && !isFinished() && now - lastReport < kReportInterval) {
        return;
    }
    lastReport = now;
    const double elapsed = std::chrono::duration<double>(now - started).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(frameIndex) / elapsed : 0.0;
    const double left = rate > 0.0 ? static_cast<double>(frameCount - frameIndex) / rate : -1.0;
    char line[160];
    std::snprintf(line, sizeof(line), "Recording frame %ld of %ld, %.1f frames/s, %s left", frameIndex, frameCount,
                  rate, formatDuration(left).c_str());
    if (interactiveConsole) {
        // "\x1b[K" clears what a longer previous line left behind.
        std::cout << '\r' << line << "\x1b[K" << (isFinished() ? "\n" : "") << std::flush;
    } else {
        std::cout << line << std::endl;
    }
}

long countFramesUpTo(float lastTime, double framesPerSecond) {
    const auto shown = [&](long frame) {
        return static_cast<float>(static_cast<double>(frame) / framesPerSecond) <= lastTime;
    };
    if (!shown(0)) {
        return 1;
    }
    // One below the estimate in double, then up in float steps, so that rounding of the estimate cannot overshoot.
    const double estimate = std::floor(static_cast<double>(lastTime) * framesPerSecond) - 1.0;
    long last = static_cast<long>(std::clamp(estimate, 0.0, static_cast<double>(kMaxFrames - 1)));
    while (last + 1 < kMaxFrames && shown(last + 1)) {
        ++last;
    }
    return last + 1;
}
