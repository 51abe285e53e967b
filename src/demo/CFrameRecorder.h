#pragma once

#include "graphics/window/CWindowImageWriter.h"

#include <chrono>
#include <string>

class IWindow;

// Writes the frames of an offline recording as DIR/frame-000000.png, ... and reports progress on the console.
// Frame i shows the scene at time i / fps, whatever the real frame time.
class CFrameRecorder {
public:
    CFrameRecorder(std::string directory, double framesPerSecond, long frameCount);

    // Creates the directory when missing. Frames of an earlier recording in it would mix with the new ones: they are
    // removed, all of them, when overwrite is set, and refused otherwise. A name this recording writes that is not a
    // regular file (a link, a device, a FIFO) is refused. Logs an Error saying why on false.
    bool prepare(bool overwrite);

    long getFrameCount() const { return frameCount; }
    bool isFinished() const { return frameIndex >= frameCount; }
    // The time the next frame to be written shows, in seconds.
    double getFrameTime() const { return static_cast<double>(frameIndex) / framesPerSecond; }
    float getFrameStep() const { return static_cast<float>(1.0 / framesPerSecond); }
    std::string getFramePath(long index) const;

    // Writes the image in the window's back buffer as the next frame; false (after an Error naming the file) when
    // it cannot be written.
    bool recordFrame(IWindow& window);

private:
    bool checkFrameTargets() const;
    bool isWrittenFrame(const std::string& name) const;
    bool removeEarlierFrames(bool overwrite);
    void reportProgress();

    std::string directory;
    double framesPerSecond;
    long frameCount;
    long frameIndex = 0;
    CWindowImageWriter writer;
    bool interactiveConsole;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastReport;
};

// How many frames at the given rate show times from 0 up to and including lastTime (at least one). Times are
// compared in float, as the camera controller's playback clock runs, so the last frame is the one that still
// plays the sequence.
long countFramesUpTo(float lastTime, double framesPerSecond);
