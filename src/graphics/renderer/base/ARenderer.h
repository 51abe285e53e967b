#pragma once

#include "graphics/renderer/base/IRenderer.h"

class CMesh;
class IPassProfiler;

// Base of the renderers: the one drawing primitive that all their passes share, and the profiling hook.
class ARenderer : public IRenderer {
public:
    // Draws the whole mesh with the program that is current; binds no program itself. A null mesh or one whose
    // set-up failed (no vertex array) is logged and not drawn.
    static void drawMesh(const CMesh* mesh);

    // Measurement hook for the benchmark; null (the default) measures nothing.
    void setPassProfiler(IPassProfiler* profiler) { passProfiler = profiler; }

protected:
    IPassProfiler* getPassProfiler() const { return passProfiler; }

private:
    IPassProfiler* passProfiler = nullptr;
};
