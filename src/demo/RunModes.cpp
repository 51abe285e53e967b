/*
 * Chooses the run from the options and passes on only what that run needs.
 */
#include "demo/RunModes.h"

#include "demo/CBenchmarkRun.h"
#include "demo/CCommandLine.h"
#include "demo/CInteractiveRun.h"
#include "demo/CRecordingRun.h"

std::unique_ptr<IRunMode> startRunMode(const SCommandLineOptions& options, CCameraController& cameraController,
                                       CFirstPersonCamera& camera, IWindow& window, CGpuFrameTimer& frameTimer) {
    // Tested first, so a recording wins when both are set. A null result is returned as it is,
    // without falling back to an interactive run.
    if (options.recording) {
        return CRecordingRun::start(*options.recording, cameraController, camera, window);
    }
    if (options.benchmark) {
        return CBenchmarkRun::start(*options.benchmark, cameraController, frameTimer);
    }
    return std::make_unique<CInteractiveRun>();
}
