/*
 * Welds OBJ face corners into vertices with a single index and extracts per-face smoothing groups.
 * Each corner is checked against the attribute lists, looked up in a hash map keyed by its three
 * indices, and appended to the mesh only when its triple is new.
 */
#include "io/model/ObjCorners.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace {

// Has to use the same three fields as CornerKeyEqual, or equal corners could land in different
// buckets. Without the shifts, equal vertex and normal indices would cancel out in the XOR.
struct CornerKeyHash {
    std::size_t operator()(const tinyobj::index_t& corner) const {
        const std::hash<int> hash;
        return hash(corner.vertex_index) ^ (hash(corner.normal_index) << 1) ^ (hash(corner.texcoord_index) << 2);
    }
};

struct CornerKeyEqual {
    bool operator()(const tinyobj::index_t& a, const tinyobj::index_t& b) const {
        return a.vertex_index == b.vertex_index && a.normal_index == b.normal_index &&
               a.texcoord_index == b.texcoord_index;
    }
};

// -1 stands for an absent optional attribute; anything else must name an entry of the list.
bool isValidCorner(int index, const std::vector<tinyobj::real_t>& entries, std::size_t width, bool optional) {
    // Dividing by width turns a count of floats into a count of entries: 9 floats of width 3 admit
    // indices 0 to 2.
    return (optional && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < entries.size() / width);
}

void appendEntries(const std::vector<tinyobj::real_t>& source, int index, std::size_t width,
                   std::vector<float>& target) {
    for (std::size_t i = 0; i < width; ++i) {
        // Index 2 with width 3 copies elements 6 to 8. An absent attribute still adds width zeros,
        // which keeps the array aligned with the positions.
        target.push_back(index < 0 ? 0.0f : source[static_cast<std::size_t>(index) * width + i]);
    }
}

} // namespace

bool mergeObjCorners(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::index_t>& corners, SMeshData& mesh) {
    // Decided over all corners before any is added; otherwise vertices appended before the first
    // normal would have no entry, and later normals would belong to the wrong vertices.
    const bool hasNormals = std::any_of(corners.begin(), corners.end(),
                                        [](const tinyobj::index_t& corner) { return corner.normal_index >= 0; });
    const bool hasTexCoords = std::any_of(corners.begin(), corners.end(),
                                          [](const tinyobj::index_t& corner) { return corner.texcoord_index >= 0; });
    std::unordered_map<tinyobj::index_t, std::uint32_t, CornerKeyHash, CornerKeyEqual> vertexOfCorner;
    vertexOfCorner.reserve(corners.size());
    mesh.indices.reserve(corners.size());
    for (const tinyobj::index_t& corner : corners) {
        if (!isValidCorner(corner.vertex_index, attrib.vertices, 3, false) ||
            !isValidCorner(corner.normal_index, attrib.normals, 3, true) ||
            !isValidCorner(corner.texcoord_index, attrib.texcoords, 2, true)) {
            return false;
        }
        // The map's size before insertion is the next free vertex number, and a known corner keeps
        // its old one: corners A B A C give indices 0 1 0 2. Numbering starts at 0, so the mesh
        // must arrive with empty arrays.
        const auto inserted = vertexOfCorner.emplace(corner, static_cast<std::uint32_t>(vertexOfCorner.size()));
        if (inserted.second) {
            appendEntries(attrib.vertices, corner.vertex_index, 3, mesh.positions);
            if (hasNormals) {
                appendEntries(attrib.normals, corner.normal_index, 3, mesh.normals);
            }
            if (hasTexCoords) {
                appendEntries(attrib.texcoords, corner.texcoord_index, 2, mesh.texCoords);
            }
        }
        mesh.indices.push_back(inserted.first->second);
    }
    return true;
}

std::vector<std::uint32_t> smoothingGroupsOf(const tinyobj::mesh_t& mesh) {
    const bool grouped = std::any_of(mesh.smoothing_group_ids.begin(), mesh.smoothing_group_ids.end(),
                                     [](unsigned int group) { return group != 0; });
    // One nonzero group keeps the whole list, zeros included, so it stays parallel to the faces: 0
    // 0 3 is kept, 0 0 0 becomes empty.
    return grouped ? std::vector<std::uint32_t>(mesh.smoothing_group_ids.begin(), mesh.smoothing_group_ids.end())
                   : std::vector<std::uint32_t>();
}
