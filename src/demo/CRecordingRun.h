#pragma once

#include "demo/CCommandLine.h"
#include "demo/CFrameRecorder.h"
#include "demo/IRunMode.h"

#include <memory>

class CCameraController;
class CFirstPersonCamera;

// --record: frames on a clock of their own (frame i shows time i / fps), each written to the recording's folder,
// until the frame count or the camera sequence is done.
class CRecordingRun : public IRunMode {
public:
    CRecordingRun(SRecordingOptions options, CCameraController& cameraController);

    // A recording ready to run: its camera sequence, if any, started and its folder prepared; null, after an Error,
    // when it cannot record.
    static std::unique_ptr<CRecordingRun> start(const SRecordingOptions& options, CCameraController& cameraController,
                                                CFirstPersonCamera& camera, const IWindow& window);

    SInputPolicy inputPolicy() const override;
    bool pausesOutOfSight() const override { return false; }
    bool showsOverlayAtStart(bool) const override { return options.overlay; }
    bool timesPasses() const override { return false; }

    bool movesCamera() const override { return true; }
    float cameraStep(double dt) const override;
    float animationStep(double dt) const override;
    double frameTime(double measured) const override;

    void addGpuFrame(const CGpuFrameTimer::SFrameTimes&) override {}
    bool captureFrame(IWindow& window) override;
    void endFrame(double) override {}
    bool isDone() const override;
    int finish(int result) override;

private:
    bool init(CFirstPersonCamera& camera, const IWindow& window);
    void showSequenceStart(CFirstPersonCamera& camera) const;

    SRecordingOptions options;
    CCameraController& cameraController;
    std::unique_ptr<CFrameRecorder> recorder;
};
