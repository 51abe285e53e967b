/*
 * Feeds small mesh texts to an OBJ loader and compares the flat float lists it builds and the
 * messages it logs. Faces index the position, texture coordinate and normal lists from 1, and the
 * loader copies the referenced entries out corner by corner, so shared vertices appear repeatedly
 * in the result. A LogCapture is created before each load because the failure tests check the
 * exact wording, including the file name and line number.
 */
#include "io/CObjModelLoader.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

const std::string kVertexLists = "v 0 0 0\n"
                                 "v 1 0 0\n"
                                 "v 0 1 0\n"
                                 "vt 0 0\n"
                                 "vt 1 0\n"
                                 "vn 0 0 1\n";

TEST(CObjModelLoaderTest, ReadsCornersInFileOrder) {
    ScopedTempDir dir;
    // Missing or unreadable trailing numbers become 0: "v 7 8" is read as (7, 8, 0) and "vt 1 x"
    // as (1, 0). Surplus numbers are dropped, as is the fourth corner of the second face, so only
    // two triangles result.
    dir.writeFile("two.oni", "# two triangles\r\n"
                             "mtllib none.mtl\n"
                             "o object\n"
                             "g group\n"
                             "s 1\n"
                             "usemtl none\n"
                             "v 1 2 3 9\n"
                             "v -1.5e1 +0.25 .5\r\n"
                             "v 7 8\n"
                             "vx 5 5 5\n"
                             "vt 0.25 0.75 0.5\n"
                             "vt 1 x\n"
                             "vn 0 0 1\n"
                             "vn 0 1 0\n"
                             " v 100 100 100\n"
                             "\n"
                             "f 1/1/1 2/2/2 3/1/1\n"
                             "f 3/2/1 2/1/2 1/2/1 2/2/2\n");
    LogCapture log;
    CObjModelLoader loader;

    ASSERT_TRUE(loader.load("two.oni")) << log.dump();

    // Six corners give 18 position, 12 texture and 18 normal floats. The fourth corner, 3/2/1,
    // takes position 3 (7, 8, 0), texture coordinate 2 (1, 0) and normal 1 (0, 0, 1).
    const std::vector<float> positions = {1, 2, 3, -15, 0.25f, 0.5f, 7, 8, 0, 7, 8, 0, -15, 0.25f, 0.5f, 1, 2, 3};
    const std::vector<float> texCoords = {0.25f, 0.75f, 1, 0, 0.25f, 0.75f, 1, 0, 0.25f, 0.75f, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(loader.getPositions(), positions);
    EXPECT_EQ(loader.getTexCoords(), texCoords);
    EXPECT_EQ(loader.getNormals(), normals);
    EXPECT_TRUE(log.contains("Info", "CObjModelLoader::load", "Loaded obj model two.oni with 2 triangles."))
        << log.dump();
}

// Such a mesh would draw nothing, and say so every frame without a file name: it fails where the file is known.
TEST(CObjModelLoaderTest, FileWithoutTrianglesFailsNamingIt) {
    ScopedTempDir dir;
    for (const std::string& content : {std::string(), std::string("\n\n"), std::string(kVertexLists),
                                       std::string("\x89PNG\r\n\x1a\n junk \x01\x02")}) {
        dir.writeFile("empty.oni", content);
        LogCapture log;
        CObjModelLoader loader;
        EXPECT_FALSE(loader.load("empty.oni"));
        // Comparing the whole dump also proves that nothing else was logged, not even for the
        // binary content, whose lines are passed over without a message.
        EXPECT_EQ(log.dump(), "Error|CObjModelLoader::load|The mesh file empty.oni has no triangles.\n");
    }
}

TEST(CObjModelLoaderTest, RefusesFacesWithBadIndices) {
    const char* const faces[] = {
        "f 1/1/1 2/2/1 3/1/0\n",                    // zero
        "f 1/1/1 2/2/1 -1/1/1\n",                   // negative
        "f 1/1/1 2/2/1 4/1/1\n",                    // position beyond the list
        "f 1/1/1 2/3/1 3/1/1\n",                    // texture coordinate beyond the list
        "f 1/1/1 2/2/2 3/1/1\n",                    // normal beyond the list
        "f 1//1 2//1 3//1\n",                       // texture coordinate missing
        "f 1/1 2/2 3/1\n",                          // normal missing
        "f 1/1/1 2/2/1\n",                          // corner missing
        "f\n",                                      // no corners
        "f 1/1/1 2/2/1 x/1/1\n",                    // unreadable
        "f 1/1/1 2/2/1 99999999999999999999/1/1\n", // overflow
        "f 1/1/1 2/2/1 4/1/1\nv 0 0 1\n",           // position read only after the face
    };
    for (const char* face : faces) {
        ScopedTempDir dir;
        dir.writeFile("bad.oni", kVertexLists + face);
        LogCapture log;
        CObjModelLoader loader;

        EXPECT_FALSE(loader.load("bad.oni")) << face;

        // One entry per file: a bad face is reported once, with no second message such as the one
        // about having no triangles.
        EXPECT_EQ(log.entries().size(), 1u) << log.dump();
        EXPECT_TRUE(
            log.contains("Error", "CObjModelLoader::load", "The mesh file bad.oni has an invalid face in line 7."))
            << face << log.dump();
    }
}

TEST(CObjModelLoaderTest, MissingFileOrDirectoryFails) {
    ScopedTempDir dir;
    LogCapture log;
    CObjModelLoader loader;

    EXPECT_FALSE(loader.load("missing.oni"));
    EXPECT_TRUE(log.contains("Error", "CObjModelLoader::load", "The mesh file missing.oni could not be opened."));
    // Writing a file below folder.oni makes folder.oni itself a directory, which is refused with a
    // different message from that for a missing file.
    dir.writeFile("folder.oni/inside", "");
    EXPECT_FALSE(loader.load("folder.oni"));
    EXPECT_TRUE(log.contains("Error", "CObjModelLoader::load",
                             "The mesh file folder.oni is not a regular file; only regular files of at most 64 MB are "
                             "read as mesh files."));
}

} // namespace
