/*
 * Writes an offline recording as numbered PNG files and reports its progress. prepare has to come
 * first: it makes the directory, checks the targets, refuses or removes earlier frames and
 * restarts the clock. Each recordFrame call then writes one file and moves frameIndex on, and that
 * index gives the next file name, the frame's time and the progress figures. The target check runs
 * before the removal, so a recording it refuses has deleted nothing. countFramesUpTo stands apart
 * and turns a last timestamp into a frame count.
 */
#include "demo/CFrameRecorder.h"

#include "debug/CLogger.h"
#include "io/WriteTarget.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Caps what countFramesUpTo returns, however late the last time or high the rate.
constexpr long kMaxFrames = 10000000;
constexpr std::chrono::seconds kReportInterval(1);

// The least number of digits, not the most: from frame 1000000 on, the name has seven.
constexpr std::size_t kFrameDigits = 6;
const std::string kFramePrefix = "frame-";
const std::string kFrameSuffix = ".png";

// Needs a name that passed isFrameName's length check, or the subtraction wraps. For
// frame-000012.png it takes 16 - 6 - 4 = 6 characters and gives 000012.
std::string frameDigits(const std::string& name) {
    return name.substr(kFramePrefix.size(), name.size() - kFramePrefix.size() - kFrameSuffix.size());
}

// frame-000000.png and on: the names this recorder writes.
bool isFrameName(const std::string& name) {
    // The length is tested first, so that the suffix offset cannot wrap and prefix and suffix
    // cannot overlap.
    if (name.size() < kFramePrefix.size() + kFrameDigits + kFrameSuffix.size() || name.rfind(kFramePrefix, 0) != 0 ||
        name.compare(name.size() - kFrameSuffix.size(), kFrameSuffix.size(), kFrameSuffix) != 0) {
        return false;
    }
    const std::string digits = frameDigits(name);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string formatDuration(double seconds) {
    // reportProgress passes a negative time while it has no rate to estimate from.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        return "--:--";
    }
    // Minutes are not split into hours: 3725.4 seconds rounds to 3725 and reads 62:05.
    const long total = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof(text), "%ld:%02ld", total / 60, total % 60);
    return text;
}

} // namespace

CFrameRecorder::CFrameRecorder(std::string directory, double framesPerSecond, long frameCount)
    : directory(std::move(directory)), framesPerSecond(framesPerSecond), frameCount(frameCount),
      interactiveConsole(isatty(STDOUT_FILENO) == 1), started(std::chrono::steady_clock::now()), lastReport(started) {}

bool CFrameRecorder::prepare(bool overwrite) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error || !std::filesystem::is_directory(directory, error)) {
        LOG_ERROR("CFrameRecorder::prepare", "Failed to create the recording directory %s: %s.", directory.c_str(),
                  error ? error.message().c_str() : "not a directory");
        return false;
    }
    if (!checkFrameTargets() || !removeEarlierFrames(overwrite)) {
        return false;
    }
    // Restarted here so that the time spent on set-up and on removing files does not lower the
    // reported rate.
    started = std::chrono::steady_clock::now();
    lastReport = started;
    return true;
}

// A frame name in the directory that is a link, a device or a FIFO would send a frame elsewhere; refused before the
// first frame. Only the names this recording writes are looked at, each once, in one pass over the directory.
bool CFrameRecorder::checkFrameTargets() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        std::string refusal;
        // The order of the tests matters: isWrittenFrame cuts the digits out of the name and
        // relies on isFrameName having held.
        if (isFrameName(name) && isWrittenFrame(name) && !isWritableTarget(entry.path().string(), refusal)) {
            LOG_ERROR("CFrameRecorder::prepare", "Cannot record frame %s: %s.", entry.path().c_str(), refusal.c_str());
            return false;
        }
    }
    return true;
}

// A frame name of this recording's count, spelt as getFramePath spells it (frame-0000001.png is not one).
bool CFrameRecorder::isWrittenFrame(const std::string& name) const {
    const std::string digits = frameDigits(name);
    long index = 0;
    const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // A number too large for a long makes from_chars report an error, so such a name does not
    // count. With a frameCount of 100, 000099 is the last that does.
    return result == std::errc() && end == digits.data() + digits.size() && index < frameCount &&
           getFramePath(index) == directory + "/" + name;
}

bool CFrameRecorder::removeEarlierFrames(bool overwrite) {
    // The paths are gathered before any is removed, so the directory does not change under the
    // iterator and a refusal can name the full count.
    std::vector<std::filesystem::path> frames;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        // Names past frameCount are taken too: a shorter recording would otherwise leave the tail
        // of a longer one behind its own last frame.
        if (entry.is_regular_file() && isFrameName(entry.path().filename().string())) {
            frames.push_back(entry.path());
        }
    }
    if (frames.empty()) {
        return true;
    }
    if (!overwrite) {
        LOG_ERROR("CFrameRecorder::prepare",
                  "The recording directory %s holds %zu frames of an earlier recording, which would mix with the new "
                  "ones; remove them or add --overwrite to replace them.",
                  directory.c_str(), frames.size());
        return false;
    }
    for (const std::filesystem::path& frame : frames) {
        if (!std::filesystem::remove(frame, error)) {
            LOG_ERROR("CFrameRecorder::prepare", "Failed to remove the earlier frame %s: %s.", frame.c_str(),
                      error.message().c_str());
            return false;
        }
    }
    LOG_INFO("CFrameRecorder::prepare", "Removed %zu frames of an earlier recording from %s.", frames.size(),
             directory.c_str());
    return true;
}

std::string CFrameRecorder::getFramePath(long index) const {
    // Room for any 64-bit index: 6 characters, 19 digits, 4 characters and the terminator make 30.
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06ld.png", index);
    return directory + "/" + name;
}

bool CFrameRecorder::recordFrame(IWindow& window) {
    // frameIndex moves on only after a successful write, so a failed frame is neither counted nor
    // reported.
    if (!writer.write(window, getFramePath(frameIndex))) {
        // Ends the progress line, which is rewritten without a newline, so that later output
        // starts on a line of its own.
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
    // The last frame is reported even within the interval, so that a log ends with the full count.
    if (!interactiveConsole && !isFinished() && now - lastReport < kReportInterval) {
        return;
    }
    lastReport = now;
    const double elapsed = std::chrono::duration<double>(now - started).count();
    // frameIndex already includes the frame just written. 120 of 300 frames in 60 seconds give 2.0
    // a second, leaving 180 frames or 90 seconds, shown as 1:30.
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

// At 30 frames a second and a last time of 2.0, the estimate is 59; the loop steps to 60, which
// shows exactly 2.0, and stops before 61. Frame 0 counts as well, so the result is 61.
long countFramesUpTo(float lastTime, double framesPerSecond) {
    const auto shown = [&](long frame) {
        return static_cast<float>(static_cast<double>(frame) / framesPerSecond) <= lastTime;
    };
    // A negative or NaN last time ends here, with the one frame that is the minimum.
    if (!shown(0)) {
        return 1;
    }
    // One below the estimate in double, then up in float steps, so that rounding of the estimate cannot overshoot.
    const double estimate = std::floor(static_cast<double>(lastTime) * framesPerSecond) - 1.0;
    // Clamped while still a double, because converting a value outside long's range is undefined.
    long last = static_cast<long>(std::clamp(estimate, 0.0, static_cast<double>(kMaxFrames - 1)));
    while (last + 1 < kMaxFrames && shown(last + 1)) {
        ++last;
    }
    return last + 1;
}
