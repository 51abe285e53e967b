#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

struct SVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 texCoord;
};

// Collects triangles and writes them as an OBJ text. Positions, normals and texture coordinates are each
// written once per distinct value, so a face corner refers to three independent lists as OBJ intends.
class MeshBuilder {
public:
    std::uint32_t addVertex(const SVertex& vertex);
    // Counter-clockwise when seen from the side the face should be visible from.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    void append(const MeshBuilder& other);

    std::size_t getTriangleCount() const { return indices.size() / 3; }
    bool write(const std::string& path, const std::string& name) const;

private:
    std::vector<SVertex> vertices;
    std::vector<std::uint32_t> indices;
};
