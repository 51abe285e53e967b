// CCameraController::loadSequence on arbitrary camera sequence files, followed by playback to the end (or a
// bounded number of frames) with a real camera.
#include "FuzzSupport.h"

#include "camera/CFirstPersonCamera.h"
#include "demo/CCameraController.h"
#include "input/provider/CHeldKeys.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr int kMaxFrames = 64;
constexpr float kFrameTime = 0.5f;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz_support::silenceConsole();
    fuzz_support::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::writeFile("sequence.json", data, size);
    // No key is ever held, so playback runs forward at normal speed.
    const CHeldKeys noKeys;
    CCameraController controller;
    controller.setCamera(std::make_shared<CFirstPersonCamera>(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 45.0f,
                                                              4.0f / 3.0f, 0.01f, 1000.0f));
    const bool loaded = controller.loadSequence("sequence.json");
    fuzz_support::require(!controller.isPlaying() || loaded, "only a successful load starts playback");
    for (const SCameraSequencePoint& point : controller.getSequence()) {
        fuzz_support::require(std::isfinite(glm::length(point.direction)), "directions are finite");
    }
    for (int frame = 0; frame < kMaxFrames && controller.isPlaying(); ++frame) {
        controller.update(kFrameTime, noKeys);
    }
    return 0;
}
