#pragma once

// Told where the passes of a frame begin and end, so that their cost can be measured. Passes do not nest.
class IPassProfiler {
public:
    virtual ~IPassProfiler() = default;

    // The name is a literal that outlives the profiler.
    virtual void beginPass(const char* name) = 0;
    virtual void endPass() = 0;
};
