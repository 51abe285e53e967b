/*
 * Collects vertices and triangle indices in memory and turns them into OBJ text. Callers add
 * vertices, join them by the indices they got back and may append whole meshes; write then walks
 * the index list corner by corner. Each corner's position, texture coordinate and normal is
 * formatted and looked up in its own list, so values that print alike share one line.
 */
#include "MeshBuilder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Fixed precision keeps the files stable across runs and makes equal values compare equal.
std::string formatNumbers(std::initializer_list<float> values) {
    std::string text;
    char buffer[32];
    for (float value : values) {
        // Tiny values would otherwise print as "-0.000000" next to "0.000000".
        if (std::fabs(value) < 5e-7f) {
            // The limit is half of the last printed digit, so such values would round to zero
            // anyway.
            value = 0.0f;
        }
        // The leading space lets the result follow a prefix directly: 1 and 2 after "vt" give "vt
        // 1.000000 2.000000".
        std::snprintf(buffer, sizeof(buffer), " %.6f", static_cast<double>(value));
        text += buffer;
    }
    return text;
}

// Hands out 1-based OBJ indices, one per distinct line text, in order of first use.
class LineList {
public:
    explicit LineList(std::string prefix) : prefix(std::move(prefix)) {}

    // The first text gets 1 and the next new one 2; asking for the first again returns 1 and
    // writes no line.
    std::size_t indexOf(const std::string& numbers) {
        auto found = indices.find(numbers);
        if (found != indices.end()) {
            return found->second;
        }
        lines << prefix << numbers << '\n';
        // Taken before the insertion, hence the + 1.
        const std::size_t index = indices.size() + 1;
        indices.emplace(numbers, index);
        return index;
    }

    std::string text() const { return lines.str(); }

private:
    std::string prefix;
    std::map<std::string, std::size_t> indices;
    std::ostringstream lines;
};

} // namespace

std::uint32_t MeshBuilder::addVertex(const SVertex& vertex) {
    vertices.push_back(vertex);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

// The indices must come from addVertex of this builder, as write uses them to look up vertices
// directly.
void MeshBuilder::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

// Splits along the diagonal from a to c, so the corners must go around the quad in order for both
// halves to wind alike.
void MeshBuilder::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::append(const MeshBuilder& other) {
    // Read before the vertices are inserted: with 4 vertices present, index 0 of the other mesh
    // becomes 4.
    const auto offset = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t index : other.indices) {
        indices.push_back(index + offset);
    }
}

bool MeshBuilder::write(const std::string& path, const std::string& name) const {
    LineList positions("v");
    LineList texCoords("vt");
    LineList normals("vn");
    // Gathered apart because the lists grow during the loop but come before the faces in the file.
    std::ostringstream faces;
    for (std::size_t corner = 0; corner < indices.size(); ++corner) {
        const SVertex& vertex = vertices[indices[corner]];
        faces << (corner % 3 == 0 ? "f" : "") << ' '
              << positions.indexOf(formatNumbers({vertex.position.x, vertex.position.y, vertex.position.z})) << '/'
              << texCoords.indexOf(formatNumbers({vertex.texCoord.x, vertex.texCoord.y})) << '/'
              << normals.indexOf(formatNumbers({vertex.normal.x, vertex.normal.y, vertex.normal.z}))
              << (corner % 3 == 2 ? "\n" : "");
    }

    std::ofstream file(path);
    file << "# " << name << ": " << getTriangleCount() << " triangles, made by ostrel_meshgen\n"
         << "o " << name << '\n'
         << positions.text() << texCoords.text() << normals.text() << faces.str();
    // The stream remembers failures, so this covers a file that did not open as well as a write
    // that has failed by now.
    return static_cast<bool>(file);
}
