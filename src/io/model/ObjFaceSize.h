#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// tinyobjloader triangulates a face of more than four corners by ear clipping, inside the library, in time quadratic
// in its corners (measured: 10,000 corners 0.5 s, 100,000 corners 43 s). So before a text is handed over, the squares
// of the corner counts of such faces are added up and bounded: this admits a face of up to 16,384 corners, or 4,096
// faces of 256, and keeps the library's share of a load within a few seconds.
constexpr std::uint64_t kMaxObjTriangulationWork = std::uint64_t{1} << 28;

struct SObjFaceSize {
    std::size_t line = 0; // from 1, as the library counts lines
    std::size_t vertices = 0;
    std::uint64_t work = 0; // the sum up to and with this face
};

// Finds the face of an OBJ text at which the sum passes kMaxObjTriangulationWork; false when it never does.
bool findOversizedObjFace(const std::string& text, SObjFaceSize& face);

// "has faces too large to triangulate: ...", to follow a file's name.
std::string oversizedObjFaceClause(const SObjFaceSize& face);
