#pragma once

#include "graphics/renderer/profiling/IPassProfiler.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The GPU time of every pass of every frame, for the overlay's timing page and the benchmark mode. The queries of a
// frame are read when their slot comes round again, a few frames later, so that the CPU never waits for the GPU.
// Query objects are made the first time a slot needs them and reused: a steady frame creates none.
class CGpuFrameTimer : public IPassProfiler {
public:
    struct SPassTime {
        const char* name;
        double milliseconds;
    };

    // Passes in the order the frame first ran them; a pass run more than once in a frame is summed.
    struct SFrameTimes {
        std::uint64_t frame = 0;
        std::vector<SPassTime> passes;
        double totalMilliseconds() const;
    };

    static constexpr std::size_t kFramesInFlight = 4;

    CGpuFrameTimer() = default;
    ~CGpuFrameTimer() override;
    CGpuFrameTimer(const CGpuFrameTimer&) = delete;
    CGpuFrameTimer& operator=(const CGpuFrameTimer&) = delete;

    void beginPass(const char* name) override;
    void endPass() override;

    // Ends the frame whose passes were measured since the last call. True when this completed the times of an
    // earlier frame, which getLatest() then holds.
    bool endFrame();
    // Waits for every frame still in flight and hands each to the callback, oldest first.
    void finish(const std::function<void(const SFrameTimes&)>& onFrame);
    const SFrameTimes& getLatest() const { return latest; }

private:
    struct SSlot {
        std::uint64_t frame = 0;
        bool inFlight = false;
        std::vector<GLuint> queries;
        // The pass of each query used this time round, in order; queries beyond it are spare.
        std::vector<const char*> names;
    };

    void resolve(SSlot& slot);
    void addPassTime(const char* name, double milliseconds);

    std::array<SSlot, kFramesInFlight> slots;
    std::size_t current = 0;
    std::uint64_t frameCount = 0;
    unsigned int depth = 0;
    SFrameTimes latest;
};
