/*
 * Measures GPU time per pass with elapsed-time queries, kept in a ring of slots with one slot per
 * frame. beginPass and endPass bracket the work, endFrame moves to the next slot and first reads
 * what it still holds into latest, and finish drains the rest. Pass names are stored as pointers,
 * so their strings must outlive the results.
 */
#include "graphics/renderer/profiling/CGpuFrameTimer.h"

#include <cstring>

double CGpuFrameTimer::SFrameTimes::totalMilliseconds() const {
    double total = 0.0;
    for (const SPassTime& pass : passes) {
        total += pass.milliseconds;
    }
    return total;
}

// Deleting queries needs the GL context to be still current.
CGpuFrameTimer::~CGpuFrameTimer() {
    for (SSlot& slot : slots) {
        if (!slot.queries.empty()) {
            glDeleteQueries(static_cast<GLsizei>(slot.queries.size()), slot.queries.data());
        }
    }
}

void CGpuFrameTimer::beginPass(const char* name) {
    // Timer queries cannot nest: a pass begun inside another counts towards the outer one.
    if (depth++ > 0) {
        return;
    }
    SSlot& slot = slots[current];
    // The name count doubles as the next query's index, so a query is created only when the slot
    // has none left to reuse.
    if (slot.names.size() == slot.queries.size()) {
        GLuint query = 0;
        glGenQueries(1, &query);
        slot.queries.push_back(query);
    }
    glBeginQuery(GL_TIME_ELAPSED, slot.queries[slot.names.size()]);
    slot.names.push_back(name);
}

void CGpuFrameTimer::endPass() {
    if (depth == 0 || --depth > 0) {
        return;
    }
    glEndQuery(GL_TIME_ELAPSED);
}

bool CGpuFrameTimer::endFrame() {
    SSlot& ended = slots[current];
    ended.frame = frameCount++;
    ended.inFlight = true;
    current = (current + 1) % kFramesInFlight;
    SSlot& next = slots[current];
    if (!next.inFlight) {
        return false;
    }
    // Must happen before the slot's next beginPass, which would otherwise append to the old
    // frame's names.
    resolve(next);
    return true;
}

void CGpuFrameTimer::finish(const std::function<void(const SFrameTimes&)>& onFrame) {
    for (std::size_t step = 1; step <= kFramesInFlight; ++step) {
        // Starts just past the current slot, so frames arrive oldest first; each call overwrites
        // latest, so onFrame must copy what it keeps.
        SSlot& slot = slots[(current + step) % kFramesInFlight];
        if (slot.inFlight) {
            resolve(slot);
            onFrame(latest);
        }
    }
}

// Three frames after it was drawn, a frame's results are almost always there; reading them waits otherwise.
void CGpuFrameTimer::resolve(SSlot& slot) {
    latest.frame = slot.frame;
    latest.passes.clear();
    for (std::size_t index = 0; index < slot.names.size(); ++index) {
        GLuint64 nanoseconds = 0;
        glGetQueryObjectui64v(slot.queries[index], GL_QUERY_RESULT, &nanoseconds);
        addPassTime(slot.names[index], static_cast<double>(nanoseconds) / 1.0e6);
    }
    slot.names.clear();
    slot.inFlight = false;
}

void CGpuFrameTimer::addPassTime(const char* name, double milliseconds) {
    for (SPassTime& pass : latest.passes) {
        // Compares text, not pointers, so passes of the same name add up.
        if (std::strcmp(pass.name, name) == 0) {
            pass.milliseconds += milliseconds;
            return;
        }
    }
    latest.passes.push_back({name, milliseconds});
}
