#pragma once

#include "demo/IRunMode.h"

#include <memory>

class CCameraController;
class CFirstPersonCamera;
class CGpuFrameTimer;
struct SCommandLineOptions;

// The run the command line asks for: a recording, a benchmark, or else an interactive run. Null, after an Error line,
// when a recording or benchmark cannot start.
std::unique_ptr<IRunMode> startRunMode(const SCommandLineOptions& options, CCameraController& cameraController,
                                       CFirstPersonCamera& camera, IWindow& window, CGpuFrameTimer& frameTimer);
