#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reads a non-indexed OBJ file: every face line gives one triangle of three corners, each corner written as
// position/texture coordinate/normal index. Corner k of triangle t is vertex 3t + k of all three arrays. A triangle
// with a value that is not a finite number (1e999) is left out and counted.
class CObjModelLoader {
public:
    bool load(const std::string& file);

    const std::vector<float>& getPositions() const { return positions; }
    const std::vector<float>& getNormals() const { return normals; }
    const std::vector<float>& getTexCoords() const { return texCoords; }
    // Triangles left out because one of their values is not a finite number.
    std::size_t getDroppedTriangleCount() const { return droppedTriangles; }

private:
    bool parseLine(const std::string& line);
    bool parseFace(const std::string& line);
    static void appendEntries(const std::vector<float>& source, long index, std::size_t width,
                              std::vector<float>& target);

    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;

    std::vector<float> filePositions;
    std::vector<float> fileTexCoords;
    std::vector<float> fileNormals;
    std::size_t droppedTriangles = 0;
};
