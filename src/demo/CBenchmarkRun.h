#pragma once

#include "demo/CBenchmark.h"
#include "demo/CCommandLine.h"
#include "demo/IRunMode.h"

#include <memory>

class CCameraController;

// --benchmark: frames on the wall clock without input, each pass timed, for a number of seconds or along a camera
// sequence; the times go to a CSV file when the run completes.
class CBenchmarkRun : public IRunMode {
public:
    CBenchmarkRun(SBenchmarkOptions options, CCameraController& cameraController, CGpuFrameTimer& frameTimer);

    // A benchmark ready to run: its CSV file checked for writing and its camera sequence, if any, started; null,
    // after an Error, when it cannot run.
    static std::unique_ptr<CBenchmarkRun> start(const SBenchmarkOptions& options, CCameraController& cameraController,
                                                CGpuFrameTimer& frameTimer);

    SInputPolicy inputPolicy() const override { return {}; }
    bool pausesOutOfSight() const override { return true; }
    bool showsOverlayAtStart(bool requested) const override { return requested; }
    bool timesPasses() const override { return true; }

    // Only the camera sequence, if any, moves the camera.
    bool movesCamera() const override;
    float cameraStep(double dt) const override { return static_cast<float>(dt); }
    float animationStep(double dt) const override { return static_cast<float>(dt); }
    double frameTime(double measured) const override { return measured; }

    void addGpuFrame(const CGpuFrameTimer::SFrameTimes& times) override;
    bool captureFrame(IWindow&) override { return true; }
    void endFrame(double dt) override;
    bool isDone() const override;
    int finish(int result) override;

private:
    bool init();

    SBenchmarkOptions options;
    CCameraController& cameraController;
    CGpuFrameTimer& frameTimer;
    std::unique_ptr<CBenchmark> benchmark;
};
