/*
 * Sets the run mode for live use: camera, animation and frame time all follow the measured time
 * unchanged, and the hooks for GPU times, capture and frame end do nothing.
 */
#pragma once

#include "demo/IRunMode.h"

// The user flies through the scene on the wall clock until Escape or the window is closed.
class CInteractiveRun : public IRunMode {
public:
    SInputPolicy inputPolicy() const override;
    bool pausesOutOfSight() const override { return true; }
    bool showsOverlayAtStart(bool requested) const override { return requested; }
    bool timesPasses() const override { return false; }

    bool movesCamera() const override { return true; }
    float cameraStep(double dt) const override { return static_cast<float>(dt); }
    float animationStep(double dt) const override { return static_cast<float>(dt); }
    double frameTime(double measured) const override { return measured; }

    void addGpuFrame(const CGpuFrameTimer::SFrameTimes&) override {}
    // True means that nothing failed, not that an image was written.
    bool captureFrame(IWindow&) override { return true; }
    void endFrame(double) override {}
    // The mode does not end the run by itself.
    bool isDone() const override { return false; }
    int finish(int result) override { return result; }
};
