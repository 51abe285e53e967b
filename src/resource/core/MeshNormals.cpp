/*
 * Gives a triangle mesh without normals smooth normals that break at sharp edges. CCornerNormals
 * first welds vertices by position and lists the faces around each point; normalAt then sums, for
 * one corner, the faces that joins lets it share a normal with. addCreaseNormals asks for each
 * corner in turn and builds a new indexed mesh, in which a vertex is split wherever its corners
 * got different normals. The source mesh must stay unchanged until the last corner is done, since
 * CCornerNormals only refers to it.
 */
#include "resource/core/MeshNormals.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace {

// Below this, two unit normals count as the same direction (a crease angle of 0 means flat faces only).
constexpr float kSameDirectionTolerance = 1e-5f;

// A mesh without indices lists its vertices corner by corner, so the corner number is the vertex
// number.
std::uint32_t cornerVertex(const SMeshData& mesh, std::size_t corner) {
    return mesh.indices.empty() ? static_cast<std::uint32_t>(corner) : mesh.indices[corner];
}

glm::vec3 positionOf(const SMeshData& mesh, std::uint32_t vertex) {
    const float* p = &mesh.positions[3 * static_cast<std::size_t>(vertex)];
    return {p[0], p[1], p[2]};
}

// Vertices at the same place are one point for the normals, so a seam of texture coordinates stays smooth.
std::vector<std::uint32_t> weldPositions(const SMeshData& mesh) {
    std::map<std::array<float, 3>, std::uint32_t> pointOfPosition;
    const std::size_t vertexCount = mesh.positions.size() / 3;
    std::vector<std::uint32_t> points(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const glm::vec3 p = positionOf(mesh, static_cast<std::uint32_t>(v));
        // The map's size before the insertion is the next free point number, and a known position
        // keeps its old one: positions A, B, A give points 0, 1, 0. Positions must not be nan,
        // which has no place in the map's order.
        points[v] =
            pointOfPosition
                .emplace(std::array<float, 3>{p.x, p.y, p.z}, static_cast<std::uint32_t>(pointOfPosition.size()))
                .first->second;
    }
    return points;
}

class CCornerNormals {
public:
    CCornerNormals(const SMeshData& mesh, float creaseDegrees, const std::vector<std::uint32_t>& smoothingGroups)
        : mesh(mesh), groups(smoothingGroups), cosCrease(std::cos(glm::radians(creaseDegrees))),
          points(weldPositions(mesh)) {
        const std::size_t cornerCount = mesh.indices.empty() ? mesh.positions.size() / 3 : mesh.indices.size();
        triangleCount = cornerCount / 3;
        // Point numbers run from 0 without gaps, so the largest plus one is their count. An empty
        // mesh has no largest element to read.
        facesOfPoint.resize(points.empty() ? 0 : *std::max_element(points.begin(), points.end()) + 1);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const glm::vec3 a = positionOf(mesh, cornerVertex(mesh, 3 * t));
            const glm::vec3 b = positionOf(mesh, cornerVertex(mesh, 3 * t + 1));
            const glm::vec3 c = positionOf(mesh, cornerVertex(mesh, 3 * t + 2));
            // The cross product is left at its full length, twice the triangle's area, so that
            // large faces weigh more in the sum: legs of 3 and 4 at a right angle give length 12.
            const glm::vec3 weighted = glm::cross(b - a, c - a);
            const float length = glm::length(weighted);
            weightedNormals.push_back(weighted);
            // A face without area gets a zero vector instead of a division by zero. Its weighted
            // normal is zero too, so it adds nothing to its neighbours.
            unitNormals.push_back(length > 0.0f ? weighted / length : glm::vec3(0.0f));
            for (std::size_t k = 0; k < 3; ++k) {
                facesOfPoint[points[cornerVertex(mesh, 3 * t + k)]].push_back(static_cast<std::uint32_t>(t));
            }
        }
    }

    std::size_t getTriangleCount() const { return triangleCount; }

    glm::vec3 normalAt(std::size_t triangle, std::size_t corner) const {
        glm::vec3 sum(0.0f);
        for (const std::uint32_t other : facesOfPoint[points[cornerVertex(mesh, 3 * triangle + corner)]]) {
            // Each face is compared with this triangle alone, not with the others already in the
            // sum, so two corners at the same point can get different normals.
            if (joins(triangle, other)) {
                sum += weightedNormals[other];
            }
        }
        const float length = glm::length(sum);
        // A face with no area has no direction; up is as good a guess as any.
        return length > 0.0f ? sum / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }

private:
    bool joins(std::size_t a, std::size_t b) const {
        if (a == b) {
            return true;
        }
        // Smoothing groups replace the crease angle when there is exactly one per triangle; a list
        // of any other length, such as an empty one, is ignored. Group 0 means no smoothing, so
        // such a face joins only itself.
        if (groups.size() == triangleCount) {
            return groups[a] != 0 && groups[a] == groups[b];
        }
        // With a crease angle of 60 degrees the limit is 0.5: faces 45 degrees apart (0.707) join,
        // faces 90 degrees apart (0) do not.
        return glm::dot(unitNormals[a], unitNormals[b]) >= cosCrease - kSameDirectionTolerance;
    }

    const SMeshData& mesh;
    const std::vector<std::uint32_t>& groups;
    float cosCrease;
    std::vector<std::uint32_t> points;
    std::size_t triangleCount = 0;
    std::vector<glm::vec3> weightedNormals;
    std::vector<glm::vec3> unitNormals;
    std::vector<std::vector<std::uint32_t>> facesOfPoint;
};

struct SVertexKey {
    std::uint32_t vertex;
    float normal[3];
    bool operator==(const SVertexKey& other) const {
        // Compares the bytes, as the hash does, so equal keys are sure to have equal hashes; 0.0
        // and -0.0 count as different here.
        return vertex == other.vertex && std::memcmp(normal, other.normal, sizeof(normal)) == 0;
    }
};

struct SVertexKeyHash {
    std::size_t operator()(const SVertexKey& key) const {
        std::uint32_t bits[3];
        std::memcpy(bits, key.normal, sizeof(bits));
        return (static_cast<std::size_t>(key.vertex) * 73856093u) ^ (bits[0] * 19349663u) ^ (bits[1] * 83492791u) ^
               bits[2];
    }
};

void appendVertex(const SMeshData& source, std::uint32_t vertex, const glm::vec3& normal, SMeshData& target) {
    const std::size_t v = vertex;
    target.positions.insert(target.positions.end(),
                            {source.positions[3 * v], source.positions[3 * v + 1], source.positions[3 * v + 2]});
    target.normals.insert(target.normals.end(), {normal.x, normal.y, normal.z});
    if (!source.texCoords.empty()) {
        target.texCoords.insert(target.texCoords.end(), {source.texCoords[2 * v], source.texCoords[2 * v + 1]});
    }
}

} // namespace

void addCreaseNormals(SMeshData& mesh, float creaseDegrees, const std::vector<std::uint32_t>& smoothingGroups) {
    if (mesh.primitiveType != EPrimitiveType::Triangle || !mesh.normals.empty()) {
        return;
    }
    const CCornerNormals cornerNormals(mesh, creaseDegrees, smoothingGroups);
    SMeshData split;
    split.primitiveType = mesh.primitiveType;
    std::unordered_map<SVertexKey, std::uint32_t, SVertexKeyHash> vertexOfKey;
    for (std::size_t t = 0; t < cornerNormals.getTriangleCount(); ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 normal = cornerNormals.normalAt(t, k);
            // The key takes the original vertex, not the welded point, so both sides of a texture
            // seam keep their own coordinates. A unit cube of 8 shared vertices and 12 triangles,
            // with a crease angle of 30 degrees, becomes 24 vertices and 36 indices.
            const SVertexKey key{cornerVertex(mesh, 3 * t + k), {normal.x, normal.y, normal.z}};
            // The map's size before insertion equals the number of vertices appended so far, so a
            // new key's number is the place appendVertex fills next.
            const auto inserted = vertexOfKey.emplace(key, static_cast<std::uint32_t>(vertexOfKey.size()));
            if (inserted.second) {
                appendVertex(mesh, key.vertex, normal, split);
            }
            split.indices.push_back(inserted.first->second);
        }
    }
    mesh = std::move(split);
}
