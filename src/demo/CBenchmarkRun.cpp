/*
 * Runs one benchmark from start to exit code, optionally along a camera sequence. start hands out
 * a run only if init succeeded; after that, endFrame and addGpuFrame feed the measurements until
 * isDone, and finish writes them.
 */
#include "demo/CBenchmarkRun.h"

#include "debug/CLogger.h"
#include "demo/CCameraController.h"

#include <utility>

CBenchmarkRun::CBenchmarkRun(SBenchmarkOptions options, CCameraController& cameraController, CGpuFrameTimer& frameTimer)
    : options(std::move(options)), cameraController(cameraController), frameTimer(frameTimer) {}

std::unique_ptr<CBenchmarkRun> CBenchmarkRun::start(const SBenchmarkOptions& options,
                                                    CCameraController& cameraController, CGpuFrameTimer& frameTimer) {
    auto run = std::make_unique<CBenchmarkRun>(options, cameraController, frameTimer);
    // A failed init destroys the run and gives the caller null.
    return run->init() ? std::move(run) : nullptr;
}

bool CBenchmarkRun::init() {
    benchmark = std::make_unique<CBenchmark>(options.file, options.seconds);
    // Checked first, so an unwritable file is reported before the camera is touched.
    if (!benchmark->prepare()) {
        return false;
    }
    // A sequence that loads but does not play is refused too, because isDone would be true from
    // the first frame.
    if (!options.sequenceFile.empty() &&
        (!cameraController.loadSequence(options.sequenceFile) || !cameraController.isPlaying())) {
        LOG_ERROR("CBenchmarkRun::init", "Failed to load camera sequence %s for the benchmark.",
                  options.sequenceFile.c_str());
        return false;
    }
    LOG_INFO("CBenchmarkRun::init", "Benchmarking for %g seconds into %s.", options.seconds, options.file.c_str());
    return true;
}

bool CBenchmarkRun::movesCamera() const {
    return cameraController.isPlaying();
}

void CBenchmarkRun::addGpuFrame(const CGpuFrameTimer::SFrameTimes& times) {
    benchmark->addGpuFrame(times);
}

void CBenchmarkRun::endFrame(double dt) {
    // dt is in seconds, the columns in milliseconds: 0.016 becomes 16.
    benchmark->addCpuFrame(dt * 1000.0);
}

// The benchmark ends after its time, or with its camera sequence.
bool CBenchmarkRun::isDone() const {
    // Without a sequence file only the time counts, whatever the camera does.
    return benchmark->isFinished() || (!options.sequenceFile.empty() && !cameraController.isPlaying());
}

// An interrupted benchmark writes nothing: a file of part of the run would look like a complete one.
int CBenchmarkRun::finish(int) {
    if (!isDone()) {
        LOG_WARNING("CBenchmarkRun::finish", "Benchmark interrupted, nothing written.");
        return 0;
    }
    // GPU times lag behind their frames, so the ones delivered here must reach the columns before
    // the CSV is built.
    frameTimer.finish([this](const CGpuFrameTimer::SFrameTimes& times) { benchmark->addGpuFrame(times); });
    return benchmark->finish() ? 0 : 1;
}
