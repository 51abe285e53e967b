#include "demo/CRecordingRun.h"

#include "camera/CFirstPersonCamera.h"
#include "debug/CLogger.h"
#include "demo/CCameraController.h"
#include "graphics/window/IWindow.h"

#include <algorithm>
#include <utility>

CRecordingRun::CRecordingRun(SRecordingOptions options, CCameraController& cameraController)
    : options(std::move(options)), cameraController(cameraController) {}

std::unique_ptr<CRecordingRun> CRecordingRun::start(const SRecordingOptions& options,
                                                    CCameraController& cameraController, CFirstPersonCamera& camera,
                                                    const IWindow& window) {
    auto run = std::make_unique<CRecordingRun>(options, cameraController);
    return run->init(camera, window) ? std::move(run) : nullptr;
}

bool CRecordingRun::init(CFirstPersonCamera& camera, const IWindow& window) {
    // A hidden window never gets a first framebuffer-size event, so the camera takes the frame's shape now.
    cameraController.onResize(static_cast<int>(window.getWidth()), static_cast<int>(window.getHeight()));
    long frameCount = options.frameCount.value_or(0);
    if (!options.sequenceFile.empty()) {
        if (!cameraController.loadSequence(options.sequenceFile) || !cameraController.isPlaying()) {
            LOG_ERROR("CRecordingRun::init", "Failed to load camera sequence %s for recording.",
                      options.sequenceFile.c_str());
            return false;
        }
        const long sequenceFrames =
            countFramesUpTo(cameraController.getSequence().back().timestamp, options.framesPerSecond);
        frameCount = options.frameCount ? std::min(frameCount, sequenceFrames) : sequenceFrames;
        showSequenceStart(camera);
    }
    recorder = std::make_unique<CFrameRecorder>(options.directory, options.framesPerSecond, frameCount);
    if (!recorder->prepare(options.overwrite)) {
        return false;
    }
    LOG_INFO("CRecordingRun::init", "Recording %ld frames at %g frames per second to %s.", frameCount,
             options.framesPerSecond, options.directory.c_str());
    return true;
}

// Playback leaves the camera alone at a sequence's very first timestamp; a recording starting there shows that
// point rather than the start-up view.
void CRecordingRun::showSequenceStart(CFirstPersonCamera& camera) const {
    const SCameraSequencePoint& first = cameraController.getSequence().front();
    if (first.timestamp > 0.0f) {
        return;
    }
    camera.setPositionAndTarget(first.position, first.position + first.direction);
    SRenderSettings& settings = camera.getRenderSettings();
    settings.fogType = first.fog ? EFogType::ExponentialSquared : EFogType::None;
    settings.fxaa = first.fxaa;
}

SInputPolicy CRecordingRun::inputPolicy() const {
    SInputPolicy policy;
    policy.hotKeys = true;
    policy.heldKeys = true;
    policy.cursorKey = true;
    return policy;
}

// Playback is stepped to each frame's own time instead of adding up steps, so that float rounding does not build up
// over a long flight and the last frame lands on the sequence's last point.
float CRecordingRun::cameraStep(double dt) const {
    if (!cameraController.isPlaying()) {
        return static_cast<float>(dt);
    }
    return static_cast<float>(recorder->getFrameTime()) - cameraController.getPlaybackTime();
}

// Animations advance after the frame is drawn, to the next frame's time, so that frame i shows them at i / fps like
// the camera.
float CRecordingRun::animationStep(double) const {
    return recorder->getFrameStep();
}

// No frame depends on how long the last one took.
double CRecordingRun::frameTime(double) const {
    return recorder->getFrameStep();
}

bool CRecordingRun::captureFrame(IWindow& window) {
    return recorder->recordFrame(window);
}

bool CRecordingRun::isDone() const {
    return recorder->isFinished();
}

int CRecordingRun::finish(int result) {
    if (result == 0) {
        LOG_INFO("CRecordingRun::finish", "Recorded %ld frames to %s.", recorder->getFrameCount(),
                 options.directory.c_str());
    }
    return result;
}
