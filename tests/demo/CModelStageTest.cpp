/*
 * Builds a stage around a small glTF cube, draws it and judges the result by reading pixels back.
 * redCube makes the model, showCube writes it to disk, lets CModelStage fill the fixture's scene
 * and takes over the camera the stage proposes, and isRed and redShare then measure what drawFrame
 * has put into the window. The last test covers a model with nothing to show, for which the scene
 * must stay empty.
 */
#include "demo/CModelStage.h"

#include "graphics/renderer/DeferredRendererFixture.h"
#include "io/model/GltfFixture.h"

#include <gtest/gtest.h>
#include <lodepng.h>

using deferred_testing::BothRenderersTest;
using deferred_testing::ERendererKind;
using deferred_testing::Pixel;
using model_testing::base64;
using model_testing::bytesOf;
using model_testing::gltfWithBuffer;

namespace {

constexpr float kFieldOfView = 1.0471976f; // 60 degrees, as the fixture's camera sees

// A cube of the given half size with a red texture and no normals.
std::string redCube(float half) {
    // The bits of the corner number choose the signs of x, y and z: corner 5, binary 101, is
    // (half, -half, half) with texture coordinate (1, 0). Corners that differ only in z share a
    // texture coordinate, which does no harm as the four texels have the same colour.
    std::vector<float> positions;
    std::vector<float> texCoords;
    for (int corner = 0; corner < 8; ++corner) {
        positions.insert(positions.end(),
                         {corner & 1 ? half : -half, corner & 2 ? half : -half, corner & 4 ? half : -half});
        texCoords.insert(texCoords.end(), {static_cast<float>(corner & 1), static_cast<float>((corner >> 1) & 1)});
    }
    // Two triangles a side, counter-clockwise seen from outside, which is the front face in glTF.
    // Reversing a triple would turn that triangle inwards.
    const std::vector<std::uint16_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    std::vector<unsigned char> png;
    lodepng::encode(png, std::vector<unsigned char>{200, 30, 30, 200, 30, 30, 200, 30, 30, 200, 30, 30}, 2, 2, LCT_RGB,
                    8);
    // The byte ranges below follow the order of this concatenation: 8 positions of 12 bytes fill 0
    // to 95, 8 texture coordinates of 8 bytes fill 96 to 159, and 36 indices of 2 bytes take the
    // last 72. A change to the corners or indices has to be carried over to the views and counts.
    return gltfWithBuffer(bytesOf(positions) + bytesOf(texCoords) + bytesOf(indices), R"(
        "bufferViews": [{"buffer": 0, "byteLength": 96}, {"buffer": 0, "byteOffset": 96, "byteLength": 64},
                        {"buffer": 0, "byteOffset": 160, "byteLength": 72}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5126, "count": 8, "type": "VEC2"},
                      {"bufferView": 2, "componentType": 5123, "count": 36, "type": "SCALAR"}],
        "images": [{"uri": "data:image/png;base64,)" + base64(std::string(png.begin(), png.end())) +
                                                                                          R"("}],
        "textures": [{"source": 0}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
        "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}])");
}

// Compares channels rather than an exact colour, because lighting changes the brightness. The
// texture's 200 against 30 leaves ample room above the margin of 40, while a grey pixel of any
// brightness fails.
bool isRed(const Pixel& pixel) {
    return pixel.r > pixel.g + 40 && pixel.r > pixel.b + 40;
}

class CModelStageTest : public BothRenderersTest {
protected:
    // The share of the frame the red model covers, and whether it covers the middle.
    void showCube(float half) {
        directory.writeFile("cube.gltf", redCube(half));
        // The stage is gone before the test draws, so what is drawn has to live on in scene and
        // resourceManager.
        CModelStage stage;
        ASSERT_TRUE(stage.build("cube.gltf", kFieldOfView, resourceManager, scene)) << log.dump();
        setCamera(stage.getCameraPosition(), stage.getCameraTarget(), glm::vec3(0, 1, 0));
    }

    float redShare() const {
        int red = 0;
        for (unsigned y = 0; y < window.height; ++y) {
            for (const Pixel& pixel : readRow(static_cast<int>(y))) {
                red += isRed(pixel) ? 1 : 0;
            }
        }
        return static_cast<float>(red) / static_cast<float>(window.width * window.height);
    }
};

TEST_F(CModelStageTest, ModelOfAnySizeIsFramedInTheMiddleShowingItsTexture) {
    for (const float half : {0.01f, 1.0f, 300.0f}) {
        for (const ERendererKind kind : {ERendererKind::Deferred, ERendererKind::Forward}) {
            SCOPED_TRACE(std::to_string(half) + " " + deferred_testing::nameOf(kind));
            // showCube adds to the scene, so without a new one the cube of the round before would
            // still be in the picture.
            scene = CScene();
            showCube(half);

            drawFrame(kind);

            EXPECT_TRUE(isRed(readPixel(static_cast<int>(window.width / 2), static_cast<int>(window.height / 2))));
            const float share = redShare();
            // The lower bound catches a camera too far away for the model's size, the upper one a
            // camera too close. The same bounds hold for all three sizes because the distance must
            // grow with the model.
            EXPECT_GT(share, 0.1f);
            EXPECT_LT(share, 0.6f);
        }
    }
}

TEST_F(CModelStageTest, GroundCatchesTheSunsShadowBesideTheModel) {
    showCube(1.0f);
    // Replaces the camera that showCube has set, so that both ground points read below are in
    // view.
    lookFromAbove();

    drawFrame(ERendererKind::Deferred);

    // The sun shines from +x, +z and above; the shadow falls on the ground towards -x, -z of the model.
    const int lit = readWorld(glm::vec3(2.4f, 0.0f, 2.4f)).luminance();
    // Mirrors the lit point through the origin. Both points are equally far from the model, which
    // leaves the shadow as the main difference between them.
    const int shaded = readWorld(glm::vec3(-2.4f, 0.0f, -2.4f)).luminance();
    EXPECT_GT(lit, shaded + 20) << "lit " << lit << ", in shadow " << shaded;
}

TEST_F(CModelStageTest, ModelThatCannotBeShownAddsNothing) {
    directory.writeFile("empty.gltf", R"({"asset": {"version": "2.0"}})");
    CModelStage stage;

    EXPECT_FALSE(stage.build("empty.gltf", kFieldOfView, resourceManager, scene));

    ResourceId mesh = kInvalidResourceId;
    ResourceId material = kInvalidResourceId;
    glm::vec3 position, rotation, scale;
    // Index 0 is the first object, so a failed lookup means that neither the model nor a ground
    // was added. The variables only receive output and are not read.
    EXPECT_FALSE(scene.getSceneObject(0, mesh, material, position, rotation, scale));
    glm::vec3 direction, color;
    float intensity = 0.0f;
    bool castsShadow = false;
    EXPECT_FALSE(scene.getDirectionalLight(0, direction, color, intensity, castsShadow));
}

} // namespace
