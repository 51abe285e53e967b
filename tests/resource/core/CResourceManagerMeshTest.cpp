/*
 * Checks the two mesh readers behind one load call, which the file extension selects. Files ending
 * in obj give indexed meshes with shared vertices, while oni files give three separate vertices
 * per triangle and no indices. Each test writes a small text file, loads it and compares the
 * arrays stored under the returned id, or the error logged for a refused file. The listener is
 * added before the first load, so its count shows how many resources were really created.
 */
#include "resource/core/CResourceManager.h"

#include "resource/core/RecordingListener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using resource_testing::RecordingListener;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

const char* const kFunction = "CResourceManager::loadMesh";

// A failed lookup is reported here without stopping the test, because the function returns a value
// and cannot use ASSERT.
SMeshData meshOf(const IResourceManager& manager, ResourceId id) {
    SMeshData mesh;
    EXPECT_TRUE(manager.getMesh(id, mesh.positions, mesh.indices, mesh.normals, mesh.texCoords, mesh.primitiveType));
    return mesh;
}

class CResourceManagerMeshTest : public ::testing::Test {
protected:
    void SetUp() override { manager.addResourceListener(&listener); }

    ScopedTempDir dir;
    LogCapture log;
    CResourceManager manager;
    RecordingListener listener;
};

TEST_F(CResourceManagerMeshTest, ObjCornersShareOneIndexSpace) {
    // A vertex is shared only when position, texture coordinate and normal all match. The last
    // face uses position 1 with texture coordinate 5, a new combination, so it becomes vertex 4
    // with a copy of position 0 0 0. Its other two corners reuse vertices 1 and 3.
    dir.writeFile("quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
                              "vn 0 0 1\n"
                              "f 1/1/1 2/2/1 3/3/1\n"
                              "f 1/1/1 3/3/1 4/4/1\n"
                              "f 1/5/1 2/2/1 4/4/1\n");

    const ResourceId id = manager.loadMesh("quad.obj");
    ASSERT_EQ(id, 0) << log.dump();

    const SMeshData mesh = meshOf(manager, id);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 1, 3}));
    EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(mesh.texCoords, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.5f}));
    EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(mesh.primitiveType, EPrimitiveType::Triangle);
}

TEST_F(CResourceManagerMeshTest, ObjPolygonsAreTriangulatedAndMissingNormalsComputed) {
    dir.writeFile("plain.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");

    const SMeshData mesh = meshOf(manager, manager.loadMesh("plain.obj"));

    EXPECT_EQ(mesh.positions.size(), 12u);
    // Two triangles share the four corners. Only the count is compared, so the test does not fix
    // which diagonal splits the polygon.
    EXPECT_EQ(mesh.indices.size(), 6u);
    // The corners run counterclockwise seen from +z, so the computed normals point along +z.
    // Texture coordinates are not made up in the same way: without any in the file, the array
    // stays empty.
    EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_TRUE(mesh.texCoords.empty());
}

TEST_F(CResourceManagerMeshTest, ObjWithTwoGroupsGivesTheFirst) {
    dir.writeFile("groups.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\n"
                                "g first\nf 1 2 3\n"
                                "g second\nf 2 3 4\nf 1 3 4\n");

    const ResourceId id = manager.loadMesh("groups.obj");

    EXPECT_TRUE(log.contains("Warning", kFunction, "Multple meshes in obj files not supported.")) << log.dump();
    const SMeshData mesh = meshOf(manager, id);
    // Vertex 4 of the file is used only by the second group and does not appear, so the positions
    // are limited to what the first group refers to.
    EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST_F(CResourceManagerMeshTest, ObjTrianglesWithNonFiniteValuesAreDroppedAndTheRestKept) {
    // The value 1e999 is too large for a float. Vertices 4 and 5 and texture coordinate 2 are
    // affected, so the second, third and fourth faces are dropped, the last of these for its
    // texture coordinate alone. The first and fifth faces stay.
    dir.writeFile("nan.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1e999 0 0\nv 1 1 -1e999\nvt 0 0\nvt 1e999 1\n"
                             "f 1/1 2/1 3/1\nf 2/1 3/1 4/1\nf 1/1 3/1 5/1\nf 1/2 2/1 3/1\nf 3/1 2/1 1/1\n");

    const SMeshData mesh = meshOf(manager, manager.loadMesh("nan.obj"));

    // The two triangles kept face opposite ways, so the computed normals split them at the crease.
    EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(
        log.contains("Warning", kFunction, "Dropped 3 triangles with non-finite values from mesh file nan.obj."))
        << log.dump();
}

TEST_F(CResourceManagerMeshTest, ObjErrors) {
    // Four ways to fail with a file that can be opened: no faces, index 0 where obj counts from 1,
    // a position index beyond the three given, and a normal index beyond the single one while the
    // positions are valid.
    dir.writeFile("points.obj", "v 0 0 0\nv 1 0 0\n");
    dir.writeFile("zero.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n");
    dir.writeFile("range.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
    dir.writeFile("normal-range.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//4\n");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.obj", "Cannot open file [missing.obj]."},
        {"points.obj", "No mesh data loaded from file points.obj."},
        {"zero.obj", "Failed parse `f' line(e.g. zero value for face index. line 4.)."},
        {"range.obj", "The mesh file range.obj has a face index out of range."},
        {"normal-range.obj", "The mesh file normal-range.obj has a face index out of range."},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(manager.loadMesh(testCase.file), -1) << testCase.file;
        EXPECT_TRUE(log.contains("Error", kFunction, testCase.message)) << log.dump();
    }
    EXPECT_TRUE(listener.notifications.empty());
}

TEST_F(CResourceManagerMeshTest, OniGivesOneVertexPerCorner) {
    dir.writeFile("two.oni", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
                             "f 1/1/1 2/2/1 3/1/1\n"
                             "f 2/2/1 4/2/1 3/1/1 1/1/1\n");

    const ResourceId id = manager.loadMesh("two.oni");
    EXPECT_EQ(manager.loadMesh("two.oni"), id);

    const SMeshData mesh = meshOf(manager, id);
    EXPECT_EQ(mesh.positions.size(), 18u);
    EXPECT_EQ(mesh.normals.size(), 18u);
    EXPECT_EQ(mesh.texCoords.size(), 12u);
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(mesh.primitiveType, EPrimitiveType::Triangle);
    // Skips the nine floats of the first triangle. What follows are positions 2, 4 and 3, in the
    // order of the second face.
    EXPECT_EQ(std::vector<float>(mesh.positions.begin() + 9, mesh.positions.end()),
              (std::vector<float>{1, 0, 0, 1, 1, 0, 0, 1, 0}));
    // The file was requested twice but read once, so there is a single line and a single
    // notification.
    EXPECT_EQ(log.dump(), "Info|CObjModelLoader::load|Loaded obj model two.oni with 2 triangles.\n");
    EXPECT_EQ(listener.notifications.size(), 1u);
}

TEST_F(CResourceManagerMeshTest, OniFailuresAreRetried) {
    // The last corner asks for position 2 where only one exists. The reader reports the line and
    // the manager then adds its own error for the file.
    dir.writeFile("bad.oni", "v 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 2/1/1\n");

    EXPECT_EQ(manager.loadMesh("bad.oni"), -1);
    EXPECT_TRUE(log.contains("Error", "CObjModelLoader::load", "The mesh file bad.oni has an invalid face in line 4."));
    EXPECT_TRUE(log.contains("Error", kFunction, "Failed to load mesh file bad.oni as non-indexed obj file."));
    EXPECT_EQ(manager.loadMesh("missing.oni"), -1);
    EXPECT_TRUE(log.contains("Error", kFunction, "Failed to load mesh file missing.oni as non-indexed obj file."));

    dir.writeFile("bad.oni", "v 0 0 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n");
    // The corrected file gets id 0, so the two failures used up no id. All three corners are the
    // same point, which the reader accepts.
    EXPECT_EQ(manager.loadMesh("bad.oni"), 0);
}

TEST_F(CResourceManagerMeshTest, ExtensionDecidesTheReader) {
    // Both files hold a valid triangle, so only their names can be the reason for the refusal. The
    // match is case-sensitive and exact.
    dir.writeFile("mesh.OBJ", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    dir.writeFile("dir.obj/mesh", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"mesh", "The mesh file mesh does not have a file extension and could not be loaded."},
        {"mesh.", "Failed to create mesh resource id from file mesh.."},
        {"mesh.OBJ", "Failed to create mesh resource id from file mesh.OBJ."},
        {"mesh.obj2", "Failed to create mesh resource id from file mesh.obj2."},
        {"dir.obj/mesh", "Failed to create mesh resource id from file dir.obj/mesh."},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(manager.loadMesh(testCase.file), -1) << testCase.file;
        EXPECT_TRUE(log.contains("Error", kFunction, testCase.message)) << log.dump();
    }
}

} // namespace
