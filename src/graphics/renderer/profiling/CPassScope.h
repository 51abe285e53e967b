#pragma once

class IPassProfiler;

// Marks a stretch of a frame for the profiler under one name, from open to close (or destruction). Without a
// profiler it marks nothing.
class CPassScope {
public:
    CPassScope() = default;
    CPassScope(IPassProfiler* profiler, const char* name) { open(profiler, name); }
    ~CPassScope() { close(); }
    CPassScope(const CPassScope&) = delete;
    CPassScope& operator=(const CPassScope&) = delete;

    // Closes the stretch that is open first.
    void open(IPassProfiler* profiler, const char* name);
    void close();
    // The name of the open stretch; null when none is open.
    const char* getName() const { return name; }

private:
    IPassProfiler* profiler = nullptr;
    const char* name = nullptr;
};
