/*
 * Writes small glTF and OBJ files into a temporary directory, reads them with readModelFile and
 * checks the geometry, materials, images and warnings, or the error of a refused file. The glTF
 * cases share one triangle: the helpers build its JSON and embed its bytes, so that a test changes
 * just the part it is about. A second group reads installed sample models by absolute path and
 * compares part, material and image counts or refusal reasons. Tables run in loops, where a failed
 * ASSERT ends the whole test while a failed EXPECT goes on to the next case.
 */
#include "io/model/ModelFile.h"

#include "io/model/GltfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using model_testing::bytesOf;
using model_testing::gltfWithBuffer;
using testing_support::ScopedTempDir;

namespace {

// Ends in a slash because the file names of the tables are appended to it directly.
const std::string kTestModels = "/usr/share/assimp/models/";

// Positions of one triangle, each followed by a float that belongs to no attribute: a strided view.
const std::vector<float> kStridedTriangle = {0, 0, 0, 9, 1, 0, 0, 9, 0, 1, 0, 9};

// Describes a buffer of 48 position bytes followed by the indices. Twelve floats make the 48
// bytes, and the stride of 16 steps over the fourth float of a vertex. With three positions the
// last one ends at 2 * 16 + 12 = 44, inside the view. indexBytes and positionCount are written as
// given, without a check against the buffer, which lets a test describe a broken file. The scene
// starts at node 0, so a node list must reach the mesh from there.
std::string triangleMembers(int indexComponentType, std::size_t indexBytes, const std::string& nodes,
                            int positionCount = 3) {
    return R"("bufferViews": [{"buffer": 0, "byteLength": 48, "byteStride": 16},
                              {"buffer": 0, "byteOffset": 48, "byteLength": )" +
           std::to_string(indexBytes) + R"(}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
           std::to_string(positionCount) + R"(, "type": "VEC3"},
                      {"bufferView": 1, "componentType": )" +
           std::to_string(indexComponentType) + R"(, "count": 3, "type": "SCALAR"}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "nodes": )" +
           nodes + R"(, "scenes": [{"nodes": [0]}], "scene": 0)";
}

// The length of indexBytes becomes the length of the index view, so the document is consistent in
// its sizes; the index values themselves may still be out of range.
std::string stridedTriangleWithIndices(int componentType, const std::string& indexBytes,
                                       const std::string& nodes = R"([{"mesh": 0}])") {
    return gltfWithBuffer(bytesOf(kStridedTriangle) + indexBytes,
                          triangleMembers(componentType, indexBytes.size(), nodes));
}

// indexBytes has to hold three indices of the width that componentType stands for, because the
// accessor's count is fixed at 3.
struct SIndexCase {
    int componentType;
    std::string indexBytes;
};

// The tests read by relative name what dir has written, so they depend on the temporary directory
// being the working directory. model and error live as long as one test, and a test that reads in
// a loop has to reset model itself.
class ModelFileTest : public ::testing::Test {
protected:
    bool read(const std::string& file) { return readModelFile(file, model, error); }

    ScopedTempDir dir;
    SModelData model;
    std::string error;
};

TEST_F(ModelFileTest, IndexWidthsAndStridedViewsGiveTheSameTriangleWithItsFlatNormal) {
    // The same three indices take 3, 6 and 12 bytes here, so a reader that assumed one width would
    // get other indices or leave the view.
    const SIndexCase cases[] = {{5121, bytesOf(std::vector<std::uint8_t>{0, 1, 2})},
                                {5123, bytesOf(std::vector<std::uint16_t>{0, 1, 2})},
                                {5125, bytesOf(std::vector<std::uint32_t>{0, 1, 2})}};
    for (const SIndexCase& indexCase : cases) {
        SCOPED_TRACE(indexCase.componentType);
        dir.writeFile("triangle.gltf", stridedTriangleWithIndices(indexCase.componentType, indexCase.indexBytes));
        // Starts from an empty model, so that the checks below cannot pass on parts left by the
        // previous width.
        model = SModelData{};

        ASSERT_TRUE(read("triangle.gltf")) << error;

        ASSERT_EQ(model.parts.size(), 1u);
        const SMeshData& mesh = model.parts[0].mesh;
        EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
        EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
        // The file has no normals, so they come from the face: (1,0,0) x (0,1,0) = (0,0,1),
        // repeated for the three vertices.
        EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
        // The primitive names no material, which is reported as -1 and not as index 0.
        EXPECT_EQ(model.parts[0].material, -1);
    }
}

TEST_F(ModelFileTest, NodeTransformsOfTheWholeHierarchyAreApplied) {
    // The scene lists only node 0, which has no mesh; the triangle hangs on its child and is found
    // by walking the children.
    dir.writeFile("nested.gltf", stridedTriangleWithIndices(5121, bytesOf(std::vector<std::uint8_t>{0, 1, 2}),
                                                            R"([{"children": [1], "scale": [2, 2, 2]},
                                                 {"mesh": 0, "translation": [1, 0, 0]}])"));

    ASSERT_TRUE(read("nested.gltf")) << error;

    ASSERT_EQ(model.parts.size(), 1u);
    // The child's translation applies before the parent's scale: (1,0,0) moves to (2,0,0) and is
    // doubled to (4,0,0). The other order would give (3,0,0).
    EXPECT_EQ(model.parts[0].mesh.positions, (std::vector<float>{2, 0, 0, 4, 0, 0, 2, 2, 0}));
}

TEST_F(ModelFileTest, MirroringNodeKeepsFacesFacingOut) {
    dir.writeFile("mirrored.gltf", stridedTriangleWithIndices(5121, bytesOf(std::vector<std::uint8_t>{0, 1, 2}),
                                                              R"([{"mesh": 0, "scale": [-1, 1, 1]}])"));

    ASSERT_TRUE(read("mirrored.gltf")) << error;

    // Flat normals follow the winding: a mirrored triangle left as it was would face -z.
    const SMeshData& mesh = model.parts[0].mesh;
    // With x negated the corners are (0,0,0), (-1,0,0) and (0,1,0), whose cross product in that
    // order is (0,0,-1). Getting +z needs two corners of the triangle swapped.
    EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
}

TEST_F(ModelFileTest, BrokenGeometryIsRefusedWithItsReason) {
    const std::string indices = bytesOf(std::vector<std::uint8_t>{0, 1, 2});
    // The first two cases break sizes, not data. Four positions would end at 3 * 16 + 12 = 60 in a
    // view of 48 bytes, and an index view of 100 bytes from offset 48 would end at 148 in a buffer
    // of 51. The index case keeps its sizes valid and names vertex 3 where the last is 2. In the
    // cycle, node 0 leads to node 1 and back.
    const struct {
        const char* name;
        std::string document;
        const char* reason;
    } cases[] = {
        {"outside_view.gltf",
         gltfWithBuffer(bytesOf(kStridedTriangle) + indices,
                        triangleMembers(5121, indices.size(), "[{\"mesh\": 0}]", 4)),
         "accessor 0 lies outside its buffer view"},
        {"view_past_buffer.gltf",
         gltfWithBuffer(bytesOf(kStridedTriangle) + indices, triangleMembers(5121, 100, "[{\"mesh\": 0}]")),
         "runs past the end of its buffer"},
        {"index_range.gltf", stridedTriangleWithIndices(5121, bytesOf(std::vector<std::uint8_t>{0, 1, 3})),
         "has index 3 outside its 3 vertices"},
        {"cycle.gltf",
         stridedTriangleWithIndices(5121, indices, R"([{"children": [1]}, {"mesh": 0, "children": [0]}])"),
         "has a node cycle"},
        {"version.gltf", R"({"asset": {"version": "1.0"}})", "is glTF 1.0; only glTF 2.0 is read"},
        {"draco.gltf", R"({"asset": {"version": "2.0"}, "extensionsRequired": ["KHR_draco_mesh_compression"]})",
         "requires extensions that are not supported: KHR_draco_mesh_compression"},
        {"empty.gltf", R"({"asset": {"version": "2.0"}})", "has nothing to draw"},
        {"text.gltf", "solid cube", "is not a glTF JSON document"},
        {"truncated.glb", "glTF\x02\x00\x00\x00\xff\xff\x00\x00", "is too short for a binary glTF header"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        // The binary case's literal becomes a std::string only up to its first zero byte, so that
        // file holds five bytes, fewer than the twelve of a binary glTF header.
        dir.writeFile(refused.name, refused.document);
        model = SModelData{};

        EXPECT_FALSE(read(refused.name));

        // The message has to name the file as well as the reason, since a caller gets nothing else
        // to tell which model failed.
        EXPECT_NE(error.find("The model file " + std::string(refused.name)), std::string::npos) << error;
        EXPECT_NE(error.find(refused.reason), std::string::npos) << error;
    }
}

TEST_F(ModelFileTest, ShortExternalBufferIsRefused) {
    const std::string bin = bytesOf(kStridedTriangle) + bytesOf(std::vector<std::uint8_t>{0, 1, 2});
    // The document will declare 48 + 3 = 51 bytes for this buffer, while the file holds the first
    // 20.
    dir.writeFile("short.bin", bin.substr(0, 20));
    std::string document = gltfWithBuffer(bin, triangleMembers(5121, 3, "[{\"mesh\": 0}]"));
    const std::size_t uri = document.find("data:");
    // Replaces the embedded data up to its closing quote by a file name and leaves byteLength as
    // it was, so the buffer is external and shorter than declared.
    document.replace(uri, document.find('"', uri) - uri, "short.bin");
    dir.writeFile("short.gltf", document);

    EXPECT_FALSE(read("short.gltf"));

    EXPECT_NE(error.find("The model file short.gltf could not be read"), std::string::npos) << error;
}

TEST_F(ModelFileTest, ObjPartsSplitByMaterialWithTexturesBesideTheModel) {
    // The texture path is written with a backslash and relative to the model's directory; the
    // image name expected below has a forward slash and that directory in front.
    dir.writeFile("models/two.mtl", "newmtl red\nKd 1 0 0\nmap_Kd textures\\red.png\nnewmtl blue\nKd 0 0 1\n");
    // Red is used twice with blue in between, and the last face has no texture coordinates. Both
    // red faces must still end up in one part.
    dir.writeFile("models/two.obj", "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                    "usemtl red\nf 1/1 2/2 3/3\nusemtl blue\nf 2/2 4/1 3/3\nusemtl red\nf 1 3 4\n");

    ASSERT_TRUE(read("models/two.obj")) << error;

    ASSERT_EQ(model.parts.size(), 2u);
    EXPECT_EQ(model.parts[0].material, 0);
    // Two red triangles of three indices: faces are grouped by material, not by usemtl line, which
    // would have given three parts.
    EXPECT_EQ(model.parts[0].mesh.indices.size(), 6u);
    EXPECT_EQ(model.parts[1].material, 1);
    ASSERT_EQ(model.materials.size(), 2u);
    EXPECT_EQ(model.materials[0].baseColor, glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(model.images.size(), 1u);
    EXPECT_EQ(model.images[0].name, "models/textures/red.png");
    // OBJ puts v = 0 at the bottom of the image.
    EXPECT_EQ(model.parts[0].mesh.texCoords[1], 1.0f);
}

TEST_F(ModelFileTest, MissingMtlIsAWarningAndItsPartsGetTheDefaultMaterial) {
    dir.writeFile("lost.obj", "mtllib lost.mtl\nusemtl paint\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");

    // A lost library does not fail the read, because the geometry is complete without it; the loss
    // shows in warnings instead of error.
    ASSERT_TRUE(read("lost.obj")) << error;

    EXPECT_EQ(model.parts.at(0).material, -1);
    ASSERT_EQ(model.warnings.size(), 1u);
    EXPECT_NE(model.warnings[0].find("The material library lost.mtl of the model file lost.obj is missing"),
              std::string::npos)
        << model.warnings[0];
}

TEST_F(ModelFileTest, ObjWithoutNormalsKeepsEdgesHarderThanTheCreaseAngle) {
    // Two faces along the edge (0,0,0)-(1,0,0): folded by 30 degrees they share a normal, by 90 they do not.
    const struct {
        // The first face's normal is (0,-1,0). The first fourth vertex gives the second face
        // (0,-0.866,0.5), whose cosine with it is 0.866, so 30 degrees; the other gives (0,0,1),
        // at a right angle.
        const char* fourthVertex;
        std::size_t vertexCount;
    } cases[] = {{"v 0.5 -0.5 -0.866\n", 4}, {"v 0.5 -1 0\n", 6}};
    for (const auto& fold : cases) {
        SCOPED_TRACE(fold.fourthVertex);
        dir.writeFile("fold.obj",
                      std::string("v 0 0 0\nv 1 0 0\nv 0.5 0 1\n") + fold.fourthVertex + "f 1 2 3\nf 2 1 4\n");
        model = SModelData{};

        ASSERT_TRUE(read("fold.obj")) << error;

        // Positions are three floats per vertex. Sharing the normal leaves the four vertices of
        // the file; a hard edge needs its two ends once per face, 3 + 3 = 6.
        EXPECT_EQ(model.parts.at(0).mesh.positions.size() / 3, fold.vertexCount);
    }
}

TEST_F(ModelFileTest, UnknownKindIsRefused) {
    dir.writeFile("cube.stl", "solid cube\n");

    EXPECT_FALSE(read("cube.stl"));

    // Compares the whole message, unlike the tests above, because it also tells the user which
    // file kinds are read.
    EXPECT_EQ(error, "The model file cube.stl is not a model file: models are read from .gltf, .glb and .obj files.");
}

// The test models of Debian's assimp-testmodels: the parts, materials and images each file describes.
TEST(ModelFileTestModels, ReadWithAllTheirParts) {
    const struct {
        const char* file;
        std::size_t parts;
        std::size_t materials;
        std::size_t images;
    } cases[] = {
        {"glTF2/BoxTextured-glTF/BoxTextured.gltf", 1, 1, 1},
        {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", 1, 1, 1},
        {"glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", 1, 1, 1},
        {"glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", 115, 34, 0},
        {"glTF2/ClearCoat-glTF/ClearCoatTest.gltf", 27, 19, 6},
        {"glTF2/textureTransform/TextureTransformTest.gltf", 12, 9, 5},
        {"glTF2/BoxTexcoords-glTF/boxTexcoords.gltf", 1, 1, 1},
        {"glTF2/simple_skin/simple_skin.gltf", 1, 0, 0},
        {"glTF2/cameras/Cameras.gltf", 1, 0, 0},
        {"glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf", 1, 1, 0},
        {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_04.gltf", 1, 0, 0},
        {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_06.gltf", 1, 0, 0},
        {"glTF2/glTF-Asset-Generator/Mesh_PrimitiveMode/Mesh_PrimitiveMode_15.gltf", 1, 0, 0},
        {"glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb", 1, 1, 0},
        {"OBJ/spider.obj", 19, 5, 5},
        {"OBJ/cube_usemtl.obj", 3, 2, 0},
        {"OBJ/regr01.obj", 55, 12, 0},
        {"OBJ/WusonOBJ.obj", 1, 0, 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.file);
        // Declared inside the loop, so no count can include anything from the file before.
        SModelData model;
        std::string error;

        ASSERT_TRUE(readModelFile(kTestModels + expected.file, model, error)) << error;

        EXPECT_EQ(model.parts.size(), expected.parts);
        EXPECT_EQ(model.materials.size(), expected.materials);
        EXPECT_EQ(model.images.size(), expected.images);
        for (const SModelPart& part : model.parts) {
            // Holds also for files that bring no normals: a part has as many normal floats as
            // position floats, so both can be indexed by the same vertex number.
            EXPECT_EQ(part.mesh.normals.size(), part.mesh.positions.size());
        }
    }
}

TEST(ModelFileTestModels, HostileAndUnsupportedAreRefusedWithTheirReasons) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"glTF/BoxTextured-glTF/BoxTextured.gltf", "is glTF 1.0; only glTF 2.0 is read"},
        {"glTF/BoxTextured-glTF-Binary/BoxTextured.glb", "is binary glTF version 1; only glTF 2.0 is read"},
        {"glTF2/draco/2CylinderEngine.gltf", "requires extensions that are not supported: KHR_draco_mesh_compression"},
        {"glTF2/BoxTextured-glTF-techniqueWebGL/BoxTextured.gltf",
         "requires extensions that are not supported: KHR_technique_webgl"},
        {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", "has a position that is not a finite number"},
        {"glTF2/IndexOutOfRange/IndexOutOfRange.gltf", "has index 255 outside its 24 vertices"},
        {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", "outside its 24 vertices"},
        {"glTF2/RecursiveNodes/RecursiveNodes.gltf", "has a node cycle"},
        {"glTF2/MissingBin/BoxTextured.gltf", "BoxTextured0.bin"},
        {"glTF2/TestNoRootNode/NoScene.gltf", "has nothing to draw"},
        {"glTF2/wrongTypes/badNumber.gltf", "could not be read"},
        {"OBJ/point_cloud.obj", "has nothing to draw"},
        {"OBJ/box_UTF16BE.obj", "has nothing to draw"},
        {"invalid/malformed.obj", "could not be read"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.file);
        SModelData model;
        std::string error;

        EXPECT_FALSE(readModelFile(kTestModels + refused.file, model, error));

        // The message must begin with the full path as it was passed, followed by a blank, so a
        // longer file name with the same start does not match.
        EXPECT_EQ(error.rfind("The model file " + kTestModels + refused.file + " ", 0), 0u) << error;
        // Looks for a fragment, because some rows pin just the telling part, such as the name of
        // the buffer file that is missing.
        EXPECT_NE(error.find(refused.reason), std::string::npos) << error;
    }
}

} // namespace
