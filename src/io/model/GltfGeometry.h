#pragma once

#include "base/ResourceTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace tinygltf {
class Node;
}

// The geometry steps of turning a glTF primitive into a mesh of its own.

// The node's transform relative to its parent: its matrix, or its translation, rotation and scale.
glm::mat4 localTransform(const tinygltf::Node& node);
// Triangle strips and fans, line strips and loops become plain lists, so that one index list serves them all; false
// for a mode that has no list form.
bool toListIndices(int mode, std::vector<std::uint32_t>& indices, EPrimitiveType& type);
// Places the mesh with the transform: positions moved, normals turned and renormalised, and the corners of mirrored
// triangles swapped so that they keep facing out.
void transformMesh(const glm::mat4& transform, SMeshData& mesh);
bool allFinite(const std::vector<float>& values);
