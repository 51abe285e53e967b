// Inputs within every size limit whose handling once took time quadratic (or worse) in their size: each must now
// end within seconds. The bounds leave room for the sanitizer build on a busy machine; the old code took minutes.
#include "io/CShaderPreprocessor.h"
#include "resource/core/CResourceManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// The steady clock does not follow changes of the system time, so such a change during the work
// cannot distort the result. The work runs on the calling thread, and its own checks count towards
// the measured time.
double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reserving the final length up front lets the appends run without reallocation, so building an
// input stays linear in its size. A count of zero gives an empty string.
std::string repeated(const std::string& text, std::size_t count) {
    std::string result;
    result.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

class HostileLinearTimeTest : public ::testing::Test {
protected:
    // The check is an EXPECT because googletest's fatal ASSERT needs a function that returns void.
    // After a failed getMesh the caller still receives a mesh, holding whatever the call left in
    // it, so the tests check the id before they come here.
    SMeshData meshOf(ResourceId id) const {
        SMeshData mesh;
        EXPECT_TRUE(
            resources.getMesh(id, mesh.positions, mesh.indices, mesh.normals, mesh.texCoords, mesh.primitiveType));
        return mesh;
    }

    // The tests write files through this member and then load them by the same relative names,
    // which relies on it being the working directory. It is declared first and therefore destroyed
    // last, after the resources that read from it.
    ScopedTempDir directory;
    LogCapture log;
    CResourceManager resources;
};

// --- Shader includes ----------------------------------------------------------------------------------------

TEST_F(HostileLinearTimeTest, ManyIncludesOfNumberSignsExpandInLinearTime) {
    // 40,000 includes on one line of a file of number signs: 4 MB of text that is mostly '#', each include once
    // searched all of it for #version.
    directory.writeFile("include/signs.glsl", std::string(99, '#'));
    // The text has no line breaks, and neither has the included file, so the output stays one line
    // and the limit on expanded lines does not end the work early. The source is 21 * 40,000 =
    // 840,000 characters long.
    const std::string source = repeated("#include \"signs.glsl\"", 40000);
    std::string output;
    bool expanded = false;
    const double seconds = secondsOf([&] { expanded = CShaderPreprocessor("include/").preprocess(source, output); });
    EXPECT_TRUE(expanded) << log.dump();
    // Each include must be replaced by exactly the 99 characters of its file, 3,960,000 in total,
    // with no separator or line break added.
    EXPECT_EQ(output.size(), 40000u * 99u);
    EXPECT_LT(seconds, 10.0);
}

TEST_F(HostileLinearTimeTest, ExpandedSourcesLongerThanTheLineLimitAreRefused) {
    directory.writeFile("data/shadersource/include/signs.glsl", "#\n");
    directory.writeFile("plain.frag", "void main() {}\n");
    // Each include brings in the line break of signs.glsl besides its own, so 20,000 of them would
    // expand to about 40,000 lines. The refusal expected for it names the include that passes the
    // limit, not a total.
    directory.writeFile("included.vert", repeated("#include \"signs.glsl\"\n", 20000));
    // Lines are counted as line breaks plus one: the break after #version and 5000 more make 5001
    // breaks, hence the 5002 lines in the expected message.
    directory.writeFile("long.vert", "#version 410 core\n" + std::string(CShaderPreprocessor::kMaxExpandedLines, '\n'));
    // One break after #version and 4998 more make 4999 breaks, which is 5000 lines: the longest
    // source that is still accepted.
    directory.writeFile("longest.vert",
                        "#version 410 core\n" + std::string(CShaderPreprocessor::kMaxExpandedLines - 2, '\n'));
    const struct {
        const char* file;
        const char* refusal;
    } cases[] = {
        {"included.vert", "Including data/shadersource/include/signs.glsl makes the expanded shader source longer than "
                          "the limit of 5000 lines for an expanded shader source."},
        {"long.vert",
         "The expanded shader source has 5002 lines, more than the limit of 5000 lines for an expanded shader source."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        // The fragment stage is the same short, valid file in each pass, so a refusal can come
        // only from the vertex stage under test.
        directory.writeFile("program.ini",
                            std::string("[vertex]\nfile=") + testCase.file + "\n[fragment]\nfile=plain.frag\n");
        // Without this, messages of the previous case would remain and could satisfy or clutter
        // the checks of this one.
        log.clear();
        const double seconds = secondsOf([&] { EXPECT_EQ(resources.loadShader("program.ini"), kInvalidResourceId); });
        EXPECT_LT(seconds, 10.0);
        EXPECT_TRUE(log.contains("Error", "CShaderPreprocessor::preprocess", testCase.refusal)) << log.dump();
        EXPECT_TRUE(log.contains("Error", "CResourceManager::loadString",
                                 std::string("Failed to preprocess the text file ") + testCase.file + "."))
            << log.dump();
    }
    // The source exactly at the limit must load, which catches a comparison that is off by one.
    directory.writeFile("program.ini", "[vertex]\nfile=longest.vert\n[fragment]\nfile=plain.frag\n");
    EXPECT_NE(resources.loadShader("program.ini"), kInvalidResourceId) << log.dump();
}

// --- OBJ faces ---------------------------------------------------------------------------------------------

TEST_F(HostileLinearTimeTest, FacesTooLargeToTriangulateAreRefusedBeforeParsing) {
    // The library's ear clipping took 43 s for one face of 100,000 vertices.
    std::string obj;
    std::string face = "f";
    for (int i = 1; i <= 100000; ++i) {
        obj += "v " + std::to_string(i) + " " + std::to_string(i % 7) + " 0\n";
        face += " " + std::to_string(i);
    }
    directory.writeFile("mesh/polygon.obj", obj + face + "\n");
    // The sum is 100,000 squared, or 10,000,000,000. The limit of 268,435,456 is 16,384 squared,
    // so a single face could have at most 16,384 vertices. Both loaders must end their message
    // with this same text.
    const std::string clause = " has faces too large to triangulate: with the face of 100000 vertices in line 100001, "
                               "the squares of the vertex counts of faces of more than four vertices add up to "
                               "10000000000, more than the limit of 268435456.";
    double seconds = secondsOf([&] { EXPECT_EQ(resources.loadMesh("mesh/polygon.obj"), kInvalidResourceId); });
    EXPECT_LT(seconds, 5.0);
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadMesh", "The mesh file mesh/polygon.obj" + clause))
        << log.dump();
    std::vector<SModelPartResource> parts;
    // The log is not cleared after loadMesh, but the two messages begin differently ("The mesh
    // file" and "The model file"), so the earlier one cannot satisfy the check below.
    seconds = secondsOf([&] { EXPECT_FALSE(resources.loadModel("mesh/polygon.obj", parts)); });
    EXPECT_LT(seconds, 5.0);
    EXPECT_TRUE(log.containsMessage("The model file mesh/polygon.obj" + clause)) << log.dump();
}

// --- Crease normals -----------------------------------------------------------------------------------------

// Distinct normals of a mesh, each rounded to a thousandth.
std::set<std::vector<long>> directionsOf(const SMeshData& mesh) {
    std::set<std::vector<long>> directions;
    // Normals are stored as three floats in a row, and the bound leaves out an incomplete triple
    // at the end. Whole thousandths hide small float errors and the sign of a negative zero, so a
    // set can be compared exactly: (0, 0.9999, 0.0002) becomes {0, 1000, 0}.
    for (std::size_t i = 0; i + 2 < mesh.normals.size(); i += 3) {
        directions.insert({std::lround(mesh.normals[i] * 1000.0f), std::lround(mesh.normals[i + 1] * 1000.0f),
                           std::lround(mesh.normals[i + 2] * 1000.0f)});
    }
    return directions;
}

TEST_F(HostileLinearTimeTest, AFanAroundOneVertexGetsItsNormalsInLinearTime) {
    // 160,000 triangles around one vertex, folded at a right angle along the x axis: half lie in the plane y = 0,
    // half in z = 0, so the centre keeps one normal per half. Every triangle was once compared with every other.
    const std::size_t half = 80000;
    const double pi = std::acos(-1.0);
    std::string obj = "v 0 0 0\n";
    // The bound is inclusive because 160,000 triangles need 160,001 rim vertices; the last one
    // repeats the position of the first. Step i has the angle pi * i / half, so i = 80,000 lies at
    // (-1, 0, 0), on the fold. The coordinate written as a plain 0 keeps each half exactly in its
    // plane. Neighbours are about 0.000039 apart, which the six decimals of std::to_string still
    // tell apart.
    for (std::size_t i = 0; i <= 2 * half; ++i) {
        const double angle = pi * static_cast<double>(i) / static_cast<double>(half);
        const bool flat = i <= half;
        obj += "v " + std::to_string(std::cos(angle)) + (flat ? " 0 " : " " + std::to_string(std::sin(angle)) + " ") +
               (flat ? std::to_string(std::sin(angle)) : "0") + "\n";
    }
    for (std::size_t i = 0; i < 2 * half; ++i) {
        // The centre is vertex 1, so rim step i is vertex i + 2. Naming step i + 1 before step i
        // turns the normals of the first half to +y and those of the second to -z, the two
        // directions expected below.
        obj += "f 1 " + std::to_string(i + 3) + " " + std::to_string(i + 2) + "\n";
    }
    directory.writeFile("mesh/fan.obj", obj);
    // The id is kept outside the lambda so that the fatal check can stand in the test body; inside
    // the lambda it would leave only the lambda.
    ResourceId id = kInvalidResourceId;
    const double seconds = secondsOf([&] { id = resources.loadMesh("mesh/fan.obj"); });
    ASSERT_NE(id, kInvalidResourceId) << log.dump();
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(directionsOf(meshOf(id)), (std::set<std::vector<long>>{{0, 1000, 0}, {0, 0, -1000}}));
}

TEST_F(HostileLinearTimeTest, FacesWithoutAreaCostAConstantTimeEach) {
    // 400,000 faces of one vertex each, with and without a smoothing group: all corners were once at one point.
    for (const char* group : {"", "s 1\n"}) {
        SCOPED_TRACE(group);
        const std::string file = std::string("mesh/point") + (*group == '\0' ? "" : "-grouped") + ".obj";
        // The first face, 1 3 2, is the only one with an area, and its winding gives it the normal
        // +y. The faces after it name vertex 1 three times and have no direction of their own.
        directory.writeFile(file, std::string("v 0 0 0\nv 1 0 0\nv 0 0 1\n") + group + "f 1 3 2\n" +
                                      repeated("f 1 1 1\n", 400000));
        ResourceId id = kInvalidResourceId;
        const double seconds = secondsOf([&] { id = resources.loadMesh(file); });
        ASSERT_NE(id, kInvalidResourceId) << log.dump();
        EXPECT_LT(seconds, 30.0);
        const SMeshData mesh = meshOf(id);
        // Faces without area must be kept, not dropped: 400,000 of them and the first one make
        // 1,200,003 indices.
        EXPECT_EQ(mesh.indices.size(), 3u * 400001u);
        // The corners without a direction must end up with the normal of the one real face, with
        // or without the smoothing group, and not with a zero vector.
        EXPECT_EQ(directionsOf(mesh), (std::set<std::vector<long>>{{0, 1000, 0}}));
    }
}

TEST_F(HostileLinearTimeTest, AGltfIndexBufferOfZerosLoadsInLinearTime) {
    // 2^22 indices that all name the one vertex: flat normals for 1.4 million triangles without area.
    const std::uint32_t count = 1u << 22;
    {
        // The inner block closes the stream, and so flushes the buffer to disk, before the model
        // is loaded.
        std::ofstream buffer(directory.path() + "/zeros.bin", std::ios::binary);
        const float position[3] = {0.0f, 0.0f, 0.0f};
        buffer.write(reinterpret_cast<const char*>(position), sizeof(position));
        // Four zero bytes per index make 16,777,216 bytes. They follow the 12 bytes of the
        // position, hence the byteOffset of 12 and the total of 16,777,228. The index count is not
        // a multiple of three: 1,398,101 triangles leave one index over, and the file must load
        // all the same.
        const std::vector<char> zeros(4u * count, 0);
        buffer.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    const std::string length = std::to_string(12u + 4u * count);
    directory.writeFile(
        "zeros.gltf",
        R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "zeros.bin", "byteLength": )" + length +
            R"(}], "bufferViews": [{"buffer": 0, "byteLength": 12}, {"buffer": 0, "byteOffset": 12, "byteLength": )" +
            std::to_string(4u * count) +
            R"(}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3",
            "min": [0, 0, 0], "max": [0, 0, 0]}, {"bufferView": 1, "componentType": 5125, "count": )" +
            std::to_string(count) + R"(, "type": "SCALAR"}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
            "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})");
    std::vector<SModelPartResource> parts;
    bool loaded = false;
    const double seconds = secondsOf([&] { loaded = resources.loadModel("zeros.gltf", parts); });
    ASSERT_TRUE(loaded) << log.dump();
    EXPECT_LT(seconds, 20.0);
}

// --- glTF nodes and primitives -----------------------------------------------------------------------------

// A glTF of one triangle drawn by count nodes (each placed apart) or by count primitives of one mesh.
std::string gltfOfManyParts(std::size_t count, bool nodes) {
    // The list of parts goes either into the nodes, which then share a mesh of one primitive, or
    // into the primitives of one mesh, which a single node draws. Both ways the model has count
    // parts.
    std::string parts;
    for (std::size_t i = 0; i < count; ++i) {
        parts += i == 0 ? "" : ",";
        // Nodes stand in rows of 100, so that no two share a place: node 12345 is moved to (45,
        // 123, 0).
        parts += nodes ? R"({"mesh": 0, "translation": [)" + std::to_string(i % 100) + ", " + std::to_string(i / 100) +
                             ", 0]}"
                       : std::string(R"({"attributes": {"POSITION": 0}})");
    }
    std::string roots;
    // The scene must name each node as a root; with primitives there is one node, and the list is
    // just "0".
    for (std::size_t i = 0; i < (nodes ? count : 1); ++i) {
        roots += (i == 0 ? "" : ",") + std::to_string(i);
    }
    return R"({"asset": {"version": "2.0"},
        "buffers": [{"uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA",
                     "byteLength": 36}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}],
        "meshes": [{"primitives": [)" +
           (nodes ? R"({"attributes": {"POSITION": 0}})" : parts) + R"(]}],
        "nodes": [)" +
           (nodes ? parts : R"({"mesh": 0})") + R"(], "scenes": [{"nodes": [)" + roots + R"(]}], "scene": 0})";
}

TEST_F(HostileLinearTimeTest, ManyNodesAndPrimitivesLoadInLinearTime) {
    for (const bool nodes : {true, false}) {
        SCOPED_TRACE(nodes ? "nodes" : "primitives");
        const std::string file = nodes ? "nodes.gltf" : "primitives.gltf";
        directory.writeFile(file, gltfOfManyParts(100000, nodes));
        // Each file is a load of its own, as a model shown on its own is, so neither counts against the other.
        resources.beginLoad();
        std::vector<SModelPartResource> parts;
        bool loaded = false;
        const double seconds = secondsOf([&] { loaded = resources.loadModel(file, parts); });
        ASSERT_TRUE(loaded) << log.dump();
        // Parts must not be merged, although they all draw the same triangle: one is expected for
        // each node or primitive.
        EXPECT_EQ(parts.size(), 100000u);
        EXPECT_LT(seconds, 30.0);
    }
}

} // namespace
