/*
 * Forwards a named stretch to the profiler as beginPass and endPass; close clears both pointers,
 * so a second close, or the destructor after it, ends nothing again.
 */
#include "graphics/renderer/profiling/CPassScope.h"

#include "graphics/renderer/profiling/IPassProfiler.h"

void CPassScope::open(IPassProfiler* passProfiler, const char* passName) {
    close();
    profiler = passProfiler;
    name = passName;
    if (profiler != nullptr) {
        profiler->beginPass(name);
    }
}

void CPassScope::close() {
    if (profiler != nullptr && name != nullptr) {
        profiler->endPass();
    }
    profiler = nullptr;
    name = nullptr;
}
