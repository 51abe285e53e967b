#pragma once

#include "base/ResourceTypes.h"

#include <tiny_obj_loader.h>

#include <cstdint>
#include <vector>

// OBJ indexes positions, normals and texture coordinates separately; a GL mesh has one index space, so every
// distinct corner triple becomes one vertex, in order of first appearance. Corners without a normal or texture
// coordinate get zeros when other corners have one; the arrays stay empty when no corner has one. False (and
// the mesh partly filled) when a corner names an entry that does not exist.
bool mergeObjCorners(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::index_t>& corners, SMeshData& mesh);

// The smoothing group of each face of the mesh, or nothing when the file uses none (all faces in group 0): then
// the crease angle decides which faces share normals.
std::vector<std::uint32_t> smoothingGroupsOf(const tinyobj::mesh_t& mesh);
