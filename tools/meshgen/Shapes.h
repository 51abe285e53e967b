#pragma once

#include "MeshBuilder.h"

// Every shape has outward, counter-clockwise faces. Texture coordinates follow the image as stored: v = 0 is
// the top row, so on upright surfaces v grows downwards and pictures stand upright.
namespace shapes {

// Unit-radius UV sphere.
MeshBuilder sphere(int slices, int stacks);
// Two triangles over -1..1 in x and y at z 0, texture coordinates 0..1 with (0, 0) at the lower left.
MeshBuilder screenQuad();
// Square in the xz plane at y 0, facing +y; the texture repeats once per tileSize units.
MeshBuilder floor(float size, int cells, float tileSize);
// Axis-aligned cube of edge 1 around the origin, each face showing the whole texture.
MeshBuilder cube();
// Ring about the y axis.
MeshBuilder torus(float majorRadius, float minorRadius, int rings, int sides);
// Column standing on y 0: square plinth, shaft and capital.
MeshBuilder pillar();
// (2, 3) torus knot tube around the origin.
MeshBuilder torusKnot(int segments, int sides);
// Faceted double pyramid along y, flat shaded.
MeshBuilder gem(int facets);

} // namespace shapes
