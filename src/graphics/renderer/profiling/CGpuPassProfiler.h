#pragma once

#include "graphics/renderer/profiling/IPassProfiler.h"

#include <epoxy/gl.h>

#include <vector>

// Measures the GPU time of each named pass with GL timer queries, summed over the frames collected.
// One query object per pass name, made the first time the name is seen and reused afterwards.
class CGpuPassProfiler : public IPassProfiler {
public:
    struct SPassTime {
        const char* name;
        double totalMilliseconds;
        unsigned int samples;
    };

    CGpuPassProfiler() = default;
    ~CGpuPassProfiler() override;
    CGpuPassProfiler(const CGpuPassProfiler&) = delete;
    CGpuPassProfiler& operator=(const CGpuPassProfiler&) = delete;

    void beginPass(const char* name) override;
    void endPass() override;

    // Waits for the results of the passes of the last frame and adds them to the totals.
    void collect();
    // Forgets the totals; the query objects stay for the next measurement.
    void reset();
    std::vector<SPassTime> getPassTimes() const;

private:
    struct SPass {
        const char* name;
        GLuint query;
        bool pending;
        double totalMilliseconds;
        unsigned int samples;
    };

    SPass& passNamed(const char* name);

    std::vector<SPass> passes;
    unsigned int depth = 0;
    bool measuring = false;
};
