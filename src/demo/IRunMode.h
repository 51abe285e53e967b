#pragma once

#include "graphics/renderer/profiling/CGpuFrameTimer.h"

class IWindow;

// What a run reads of the user: the hot keys, the held flight keys and the cursor key, and whether the cursor is
// captured before the first frame.
struct SInputPolicy {
    bool hotKeys = false;
    bool heldKeys = false;
    bool cursorKey = false;
    bool cursorCapturedAtStart = false;
};

// What sets one kind of run apart (interactive, recording, benchmark). The application owns the frame loop and asks
// its run mode, each frame, for the time steps, what to take from the user, what to capture after the frame and
// whether the run is over.
class IRunMode {
public:
    virtual ~IRunMode() = default;

    virtual SInputPolicy inputPolicy() const = 0;
    // True when drawing pauses while the window is iconified or hidden.
    virtual bool pausesOutOfSight() const = 0;
    // Whether the overlay shows from the first frame; requested is the application's own wish.
    virtual bool showsOverlayAtStart(bool requested) const = 0;
    // True when every frame's passes are timed, not only while the timing page is shown.
    virtual bool timesPasses() const = 0;

    // Whether the camera controller runs this frame.
    virtual bool movesCamera() const = 0;
    // The steps of this frame, given the last frame's time dt.
    virtual float cameraStep(double dt) const = 0;
    virtual float animationStep(double dt) const = 0;
    // The time of the frame just finished, given how long it took on the wall clock.
    virtual double frameTime(double measured) const = 0;

    // The GPU times of a frame drawn some frames ago, when the passes are timed.
    virtual void addGpuFrame(const CGpuFrameTimer::SFrameTimes& times) = 0;
    // Takes what the run keeps of the finished frame from the back buffer; false when that failed and the run ends.
    virtual bool captureFrame(IWindow& window) = 0;
    virtual void endFrame(double dt) = 0;
    virtual bool isDone() const = 0;
    // After the last frame: completes the run's output and returns the exit code, given the loop's.
    virtual int finish(int result) = 0;
};
