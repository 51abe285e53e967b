#pragma once

#include "base/ResourceTypes.h"

#include <cstdint>
#include <vector>

// The angle at which faces of a mesh without normals stop sharing a smooth normal.
constexpr float kCreaseAngleDegrees = 60.0f;

// Gives a triangle mesh without normals one normal per corner, keeping hard edges: the corners of faces that
// meet at a position share the area-weighted average of those faces' normals when the faces are in the same
// smoothing group, or (without groups) when they meet at no more than creaseDegrees. A vertex used by faces on
// both sides of a hard edge is split, so the mesh comes back indexed. smoothingGroups holds one group per
// triangle (0: a face of its own) or is empty. Meshes with normals and other primitives are left as they are.
void addCreaseNormals(SMeshData& mesh, float creaseDegrees, const std::vector<std::uint32_t>& smoothingGroups);
