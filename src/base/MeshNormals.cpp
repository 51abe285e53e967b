#include "base/MeshNormals.h"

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
        points[v] =
            pointOfPosition
                .emplace(std::array<float, 3>{p.x, p.y, p.z}, static_cast<std::uint32_t>(pointOfPosition.size()))
                .first->second;
    }
    return points;
}

// A point shared by more faces than this is resolved once for all its faces (see CCornerNormals::resolveCrowded);
// below it, each corner compares its face with every face at the point, which costs at most this much per corner.
constexpr std::size_t kFacesComparedPerCorner = 64;
// A crowded point keeps at most this many directions to compare a face with; a face that matches none of them, once
// there are this many, keeps a normal of its own.
constexpr std::size_t kDirectionsPerCrowdedPoint = 64;

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

glm::vec3 unitOrZero(const glm::vec3& weighted) {
    const float length = glm::length(weighted);
    return length > 0.0f ? weighted / length : glm::vec3(0.0f);
}

class CCornerNormals {
public:
    CCornerNormals(const SMeshData& mesh, float creaseDegrees, const std::vector<std::uint32_t>& smoothingGroups)
        : mesh(mesh), groups(smoothingGroups), cosCrease(std::cos(glm::radians(creaseDegrees))),
          points(weldPositions(mesh)) {
        const std::size_t cornerCount = mesh.indices.empty() ? mesh.positions.size() / 3 : mesh.indices.size();
        triangleCount = cornerCount / 3;
        facesOfPoint.resize(points.empty() ? 0 : *std::max_element(points.begin(), points.end()) + 1);
        weightedNormals.reserve(triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const glm::vec3 a = positionOf(mesh, cornerVertex(mesh, 3 * t));
            const glm::vec3 b = positionOf(mesh, cornerVertex(mesh, 3 * t + 1));
            const glm::vec3 c = positionOf(mesh, cornerVertex(mesh, 3 * t + 2));
            weightedNormals.push_back(glm::cross(b - a, c - a));
            if (!isListed(t)) {
                continue;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                facesOfPoint[pointOf(t, k)].push_back(static_cast<std::uint32_t>(t));
            }
        }
        for (std::size_t point = 0; point < facesOfPoint.size(); ++point) {
            if (facesOfPoint[point].size() > kFacesComparedPerCorner) {
                resolveCrowded(static_cast<std::uint32_t>(point));
            }
        }
    }

    std::size_t getTriangleCount() const { return triangleCount; }

    glm::vec3 normalAt(std::size_t triangle, std::size_t corner) const {
        if (!isListed(triangle)) {
            // A face with no area has no direction; up is as good a guess as any.
            return kUp;
        }
        const std::uint32_t point = pointOf(triangle, corner);
        const std::vector<std::uint32_t>& faces = facesOfPoint[point];
        glm::vec3 sum(0.0f);
        const auto crowded = sumsOfCrowdedPoint.find(point);
        if (crowded != sumsOfCrowdedPoint.end()) {
            // Faces are listed in the order of their index.
            const auto slot = std::lower_bound(faces.begin(), faces.end(), static_cast<std::uint32_t>(triangle));
            sum = crowded->second[static_cast<std::size_t>(slot - faces.begin())];
        } else {
            for (const std::uint32_t other : faces) {
                if (joins(triangle, other)) {
                    sum += weightedNormals[other];
                }
            }
        }
        const float length = glm::length(sum);
        return length > 0.0f ? sum / length : kUp;
    }

private:
    std::uint32_t pointOf(std::size_t triangle, std::size_t corner) const {
        return points[cornerVertex(mesh, 3 * triangle + corner)];
    }

    bool grouped() const { return groups.size() == triangleCount; }

    // A face without area adds nothing to the normals of others, and outside a smoothing group it joins none of them
    // (its direction is nothing), so it is left out of the faces of its points: a file of such faces costs a
    // constant time per face.
    bool isListed(std::size_t triangle) const {
        return glm::length(weightedNormals[triangle]) > 0.0f || (grouped() && groups[triangle] != 0);
    }

    bool joins(std::size_t a, std::size_t b) const {
        if (a == b) {
            return true;
        }
        if (grouped()) {
            return groups[a] != 0 && groups[a] == groups[b];
        }
        return sameSide(unitOrZero(weightedNormals[a]), unitOrZero(weightedNormals[b]));
    }

    bool sameSide(const glm::vec3& a, const glm::vec3& b) const {
        return glm::dot(a, b) >= cosCrease - kSameDirectionTolerance;
    }

    // Comparing every pair of faces at a point shared by many (the centre of a fan, a hostile file's one vertex)
    // would take time quadratic in their number. Instead the faces are grouped in one pass: by smoothing group, or
    // each with the first direction it meets within the crease angle, and every face takes the sum of its group.
    void resolveCrowded(std::uint32_t point) {
        const std::vector<std::uint32_t>& faces = facesOfPoint[point];
        std::vector<std::size_t> groupOfFace(faces.size());
        std::vector<glm::vec3> groupSums;
        std::vector<glm::vec3> directions;
        std::unordered_map<std::uint32_t, std::size_t> groupOfSmoothingGroup;
        for (std::size_t slot = 0; slot < faces.size(); ++slot) {
            const std::uint32_t face = faces[slot];
            std::size_t group = groupSums.size();
            if (grouped()) {
                if (groups[face] != 0) {
                    group = groupOfSmoothingGroup.emplace(groups[face], group).first->second;
                }
            } else {
                const glm::vec3 unit = unitOrZero(weightedNormals[face]);
                const auto near = std::find_if(directions.begin(), directions.end(),
                                               [&](const glm::vec3& direction) { return sameSide(unit, direction); });
                group = static_cast<std::size_t>(near - directions.begin());
                if (near == directions.end() && directions.size() < kDirectionsPerCrowdedPoint) {
                    directions.push_back(unit);
                } else if (near == directions.end()) {
                    group = kNoGroup;
                }
            }
            if (group == groupSums.size()) {
                groupSums.emplace_back(0.0f);
            }
            groupOfFace[slot] = group;
            if (group != kNoGroup) {
                groupSums[group] += weightedNormals[face];
            }
        }
        std::vector<glm::vec3>& sums = sumsOfCrowdedPoint[point];
        sums.resize(faces.size());
        for (std::size_t slot = 0; slot < faces.size(); ++slot) {
            sums[slot] = groupOfFace[slot] == kNoGroup ? weightedNormals[faces[slot]] : groupSums[groupOfFace[slot]];
        }
    }

    static constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

    const SMeshData& mesh;
    const std::vector<std::uint32_t>& groups;
    float cosCrease;
    std::vector<std::uint32_t> points;
    std::size_t triangleCount = 0;
    std::vector<glm::vec3> weightedNormals;
    std::vector<std::vector<std::uint32_t>> facesOfPoint;
    // For each point with more faces than kFacesComparedPerCorner, the normal sum of each face listed there.
    std::unordered_map<std::uint32_t, std::vector<glm::vec3>> sumsOfCrowdedPoint;
};

struct SVertexKey {
    std::uint32_t vertex;
    float normal[3];
    bool operator==(const SVertexKey& other) const {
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
            const SVertexKey key{cornerVertex(mesh, 3 * t + k), {normal.x, normal.y, normal.z}};
            const auto inserted = vertexOfKey.emplace(key, static_cast<std::uint32_t>(vertexOfKey.size()));
            if (inserted.second) {
                appendVertex(mesh, key.vertex, normal, split);
            }
            split.indices.push_back(inserted.first->second);
        }
    }
    mesh = std::move(split);
}
