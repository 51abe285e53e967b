#pragma once

#include "graphics/renderer/IRenderer.h"

class CMesh;

// Base of the renderers: the one drawing primitive that all their passes share.
class ARenderer : public IRenderer {
public:
    // Draws the whole mesh with the program that is current; binds no program itself. A null mesh or one whose
    // set-up failed (no vertex array) is logged and not drawn.
    void drawMesh(const CMesh* mesh) const;
};
