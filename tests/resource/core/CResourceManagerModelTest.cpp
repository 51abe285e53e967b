/*
 * Checks how whole model files become meshes, materials and images, from the parts a load returns
 * down to single pixel values. Each test writes an obj or glTF model with its materials and
 * textures, loads it, and follows the ids from part to material to image. Material constants and
 * texture factors are worked into the stored images, so the expected pixels are computed results
 * and not copies of the input. Later tests cover missing images, refused models and reloading
 * under unchanged ids, and the last one loads an installed sample model.
 */
#include "resource/core/CResourceManager.h"

#include "io/model/GltfFixture.h"
#include "resource/core/RecordingListener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <set>

using model_testing::base64;
using model_testing::bytesOf;
using model_testing::gltfWithBuffer;
using resource_testing::RecordingListener;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// Holds vertices and texture coordinates only. Each test puts its own material lines and faces
// around it.
const char* const kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";

// The image is one row high, so the pixel data must hold width times the channel count of the
// type. The bytes come back as a string because both writeFile and base64 are given one.
std::string pngOf(const std::vector<std::uint8_t>& pixels, unsigned width, LodePNGColorType type) {
    std::vector<unsigned char> png;
    EXPECT_EQ(lodepng::encode(png, pixels, width, 1, type, 8), 0u);
    return std::string(png.begin(), png.end());
}

class CResourceManagerModelTest : public ::testing::Test {
protected:
    void SetUp() override { manager.addResourceListener(&listener); }

    // Reports a failed load together with the log and then returns the list as it is, so callers
    // check its size or use at() before they read a part.
    std::vector<SModelPartResource> load(const std::string& file) {
        std::vector<SModelPartResource> parts;
        EXPECT_TRUE(manager.loadModel(file, parts)) << log.dump();
        return parts;
    }

    SMaterialData materialOf(const SModelPartResource& part) const {
        SMaterialData material;
        EXPECT_TRUE(manager.getMaterial(part.material, material.diffuseImage, material.normalImage,
                                        material.specularImage, material.glowImage, material.alphaImage,
                                        material.shader));
        return material;
    }

    SImageData imageOf(ResourceId id) const {
        SImageData image;
        EXPECT_TRUE(manager.getImage(id, image.pixels, image.width, image.height, image.colorFormat));
        return image;
    }

    ScopedTempDir dir;
    LogCapture log;
    CResourceManager manager;
    RecordingListener listener;
};

TEST_F(CResourceManagerModelTest, ConstantsBecomeOnePixelImagesInTheShadersMaps) {
    dir.writeFile("paint.mtl", "newmtl paint\nKd 0.5 0.25 1\nKs 1 1 1\nNs 64\nKe 1 0 0\n");
    dir.writeFile("paint.obj", std::string("mtllib paint.mtl\nusemtl paint\n") + kTriangleObj + "f 1 2 3\n");

    const std::vector<SModelPartResource> parts = load("paint.obj");

    ASSERT_EQ(parts.size(), 1u);
    const SMaterialData material = materialOf(parts[0]);
    // Colour and glow are stored sRGB-encoded, as the renderers sample them; the specular mask is linear.
    EXPECT_EQ(imageOf(material.diffuseImage), (SImageData{{188, 137, 255}, 1, 1, EColorFormat::RGB}));
    // Half of full scale is stored as 128. Encoded like the diffuse colour it would be 188, so the
    // two paths must not be swapped.
    EXPECT_EQ(imageOf(material.specularImage), (SImageData{{128}, 1, 1, EColorFormat::R}));
    EXPECT_EQ(imageOf(material.glowImage), (SImageData{{255}, 1, 1, EColorFormat::R}));
    // The material gives neither a normal map nor transparency, and no placeholder image is made
    // for them.
    EXPECT_EQ(material.normalImage, kInvalidResourceId);
    EXPECT_EQ(material.alphaImage, kInvalidResourceId);
}

TEST_F(CResourceManagerModelTest, TextureFactorIsBakedInAndSharedImagesAreMadeOnce) {
    dir.writeFile("white.png", pngOf({255, 255, 255, 255, 255, 255}, 2, LCT_RGB));
    dir.writeFile("cut.png", pngOf({255, 64}, 2, LCT_GREY));
    // Both materials use the same texture with the same factor, and only the first has an alpha
    // map. The diffuse image can therefore be shared while the alpha image stays with one of them.
    dir.writeFile("two.mtl", "newmtl a\nKd 0.5 0.5 0.5\nmap_Kd white.png\nmap_d cut.png\n"
                             "newmtl b\nKd 0.5 0.5 0.5\nmap_Kd white.png\n");
    dir.writeFile("two.obj", std::string("mtllib two.mtl\n") + kTriangleObj + "usemtl a\nf 1 2 3\nusemtl b\nf 1 3 2\n");

    const std::vector<SModelPartResource> parts = load("two.obj");

    ASSERT_EQ(parts.size(), 2u);
    const SMaterialData a = materialOf(parts[0]);
    const SMaterialData b = materialOf(parts[1]);
    EXPECT_EQ(a.diffuseImage, b.diffuseImage);
    // White times 0.5 is computed in linear light and then encoded, which gives 188. Scaling the
    // stored bytes directly would give about 128.
    EXPECT_EQ(imageOf(a.diffuseImage), (SImageData{{188, 188, 188, 188, 188, 188}, 2, 1, EColorFormat::RGB}));
    // The mask is reduced to fully visible or fully cut: 64 of 255 is a coverage of about 0.25 and
    // becomes 0.
    EXPECT_EQ(imageOf(a.alphaImage), (SImageData{{255, 0}, 2, 1, EColorFormat::R}));
    EXPECT_EQ(b.alphaImage, kInvalidResourceId);
}

TEST_F(CResourceManagerModelTest, EmbeddedImageAlphaIsCutAtTheMaterialsCutoff) {
    // Two pixels of the same colour that differ only in alpha: 102 / 255 is 0.4 and 51 / 255 is
    // 0.2.
    const std::string png = pngOf({10, 20, 30, 102, 10, 20, 30, 51}, 2, LCT_RGBA);
    // Three positions of three floats fill bytes 0 to 35, and three texture coordinates of two
    // floats the 24 bytes after them. The buffer views below must match these sizes and offsets.
    const std::string bin = bytesOf(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1});
    dir.writeFile("cut.gltf", gltfWithBuffer(bin, R"(
        "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}],
        "images": [{"uri": "data:image/png;base64,)" + base64(png) +
                                                      R"("}],
        "textures": [{"source": 0}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}},
                       "alphaMode": "MASK", "alphaCutoff": 0.3}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "material": 0}]}],
        "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}])"));

    const std::vector<SModelPartResource> parts = load("cut.gltf");

    ASSERT_EQ(parts.size(), 1u);
    const SMaterialData material = materialOf(parts[0]);
    // The colour passes through unchanged, also for the pixel that is cut, because alpha is moved
    // to an image of its own.
    EXPECT_EQ(imageOf(material.diffuseImage), (SImageData{{10, 20, 30, 10, 20, 30}, 2, 1, EColorFormat::RGB}));
    // Coverages of 0.4 and 0.2 on either side of the cutoff of 0.3; the shaders alone would cut both at 0.5.
    EXPECT_EQ(imageOf(material.alphaImage), (SImageData{{255, 0}, 2, 1, EColorFormat::R}));
}

TEST_F(CResourceManagerModelTest, MissingImageIsAWarningAndThePartGetsTheDefaultMaterial) {
    dir.writeFile("lost.mtl", "newmtl paint\nKd 1 0 0\nmap_Kd lost.jpg\n");
    dir.writeFile("lost.obj", std::string("mtllib lost.mtl\nusemtl paint\n") + kTriangleObj + "f 1 2 3\n");

    const std::vector<SModelPartResource> parts = load("lost.obj");

    ASSERT_EQ(parts.size(), 1u);
    // The load succeeds and the part is drawn white. The red of Kd is not used, so the whole
    // material is replaced and not just its texture.
    EXPECT_EQ(imageOf(materialOf(parts[0]).diffuseImage), (SImageData{{255, 255, 255}, 1, 1, EColorFormat::RGB}));
    EXPECT_TRUE(log.contains("Warning", "CResourceManager::loadModel",
                             "The image lost.jpg could not be read (failed to open file for reading); the "
                             "materials that use it are drawn with the default material."))
        << log.dump();
}

TEST_F(CResourceManagerModelTest, RefusedModelIsAnErrorNamingTheFile) {
    dir.writeFile("empty.obj", "# nothing\n");
    std::vector<SModelPartResource> parts;

    EXPECT_FALSE(manager.loadModel("empty.obj", parts));

    // A refused model leaves the list empty, so the caller has no half-loaded parts to deal with.
    EXPECT_TRUE(parts.empty());
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadModel",
                             "The model file empty.obj has nothing to draw: no triangle faces."))
        << log.dump();
}

TEST_F(CResourceManagerModelTest, ReadOnceAndReloadedUnderTheSameIdsWhenAnImageChanges) {
    dir.writeFile("white.png", pngOf({255, 255, 255}, 1, LCT_RGB));
    dir.writeFile("one.mtl", "newmtl a\nKd 1 1 1\nmap_Kd white.png\n");
    dir.writeFile("one.obj", std::string("mtllib one.mtl\nusemtl a\n") + kTriangleObj + "f 1 2 3\n");
    const std::vector<SModelPartResource> parts = load("one.obj");
    const ResourceId diffuse = materialOf(parts.at(0)).diffuseImage;
    // The second load returns the same mesh id, so the model is not added again.
    EXPECT_EQ(load("one.obj").at(0).mesh, parts[0].mesh);
    const std::vector<std::string>& sources = manager.getSourceFiles();
    // The texture is named only in the material file, yet it is listed as a source, so a change to
    // it can be noticed.
    EXPECT_NE(std::find(sources.begin(), sources.end(), "white.png"), sources.end());
    // The factor Kd is 1, so the black pixel must come through as exactly 0.
    dir.writeFile("white.png", pngOf({0, 0, 0}, 1, LCT_RGB));

    manager.reloadFiles({"white.png"});

    // The id was taken before the reload and now gives the new pixel, so materials that hold it
    // need no update. The log names the model and not the image: the changed texture leads back to
    // the model that uses it.
    EXPECT_EQ(imageOf(diffuse), (SImageData{{0, 0, 0}, 1, 1, EColorFormat::RGB}));
    EXPECT_TRUE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded one.obj.")) << log.dump();
}

// Needs the assimp sample models at this path and fails, rather than being skipped, where they are
// not installed. It uses no fixture because it writes no files and checks no log.
TEST(CResourceManagerModelTestModels, SpiderHasItsJpegTexturesOnItsParts) {
    CResourceManager manager;
    std::vector<SModelPartResource> parts;
    ASSERT_TRUE(manager.loadModel("/usr/share/assimp/models/OBJ/spider.obj", parts));

    std::set<ResourceId> textures;
    for (const SModelPartResource& part : parts) {
        SMaterialData material;
        ASSERT_TRUE(manager.getMaterial(part.material, material.diffuseImage, material.normalImage,
                                        material.specularImage, material.glowImage, material.alphaImage,
                                        material.shader));
        SImageData image;
        ASSERT_TRUE(
            manager.getImage(material.diffuseImage, image.pixels, image.width, image.height, image.colorFormat));
        // Constant colours and the default material give images one pixel wide, so a greater width
        // shows that a real texture was decoded.
        EXPECT_GT(image.width, 1u);
        // The set keeps each id once, so parts that share a texture are counted together.
        textures.insert(material.diffuseImage);
    }
    EXPECT_EQ(parts.size(), 19u);
    // Five materials with a texture each, but no face uses the material "Brusttex".
    EXPECT_EQ(textures.size(), 4u);
}

} // namespace
