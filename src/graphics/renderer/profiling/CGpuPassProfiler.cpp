/*
 * Times passes with one GL_TIME_ELAPSED query per name. beginPass starts the query and marks it
 * pending, endPass stops it, and collect reads the pending results into the totals that
 * getPassTimes copies out. A pass still pending is not measured again, so a name begun twice
 * between two collects counts only its first run.
 */
#include "graphics/renderer/profiling/CGpuPassProfiler.h"

#include <cstring>

CGpuPassProfiler::~CGpuPassProfiler() {
    for (const SPass& pass : passes) {
        glDeleteQueries(1, &pass.query);
    }
}

// Names are compared by content, so equal literals at different addresses share a query. The
// reference holds only until the next new name, whose push_back may move the elements.
CGpuPassProfiler::SPass& CGpuPassProfiler::passNamed(const char* name) {
    for (SPass& pass : passes) {
        if (std::strcmp(pass.name, name) == 0) {
            return pass;
        }
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    passes.push_back({name, query, false, 0.0, 0});
    return passes.back();
}

void CGpuPassProfiler::beginPass(const char* name) {
    // Timer queries cannot nest: a pass begun inside another counts towards the outer one.
    if (depth++ > 0) {
        return;
    }
    SPass& pass = passNamed(name);
    measuring = !pass.pending;
    if (measuring) {
        glBeginQuery(GL_TIME_ELAPSED, pass.query);
        pass.pending = true;
    }
}

void CGpuPassProfiler::endPass() {
    // An end without a begin is ignored, which keeps the unsigned depth from wrapping.
    if (depth == 0 || --depth > 0) {
        return;
    }
    if (measuring) {
        glEndQuery(GL_TIME_ELAPSED);
        measuring = false;
    }
}

void CGpuPassProfiler::collect() {
    for (SPass& pass : passes) {
        if (!pass.pending) {
            continue;
        }
        GLuint64 nanoseconds = 0;
        // Blocks until the GPU has finished the query; 2500000 ns then adds 2.5 ms.
        glGetQueryObjectui64v(pass.query, GL_QUERY_RESULT, &nanoseconds);
        pass.totalMilliseconds += static_cast<double>(nanoseconds) / 1.0e6;
        ++pass.samples;
        pass.pending = false;
    }
}

void CGpuPassProfiler::reset() {
    for (SPass& pass : passes) {
        pass.totalMilliseconds = 0.0;
        pass.samples = 0;
    }
}

std::vector<CGpuPassProfiler::SPassTime> CGpuPassProfiler::getPassTimes() const {
    std::vector<SPassTime> times;
    for (const SPass& pass : passes) {
        times.push_back({pass.name, pass.totalMilliseconds, pass.samples});
    }
    return times;
}
