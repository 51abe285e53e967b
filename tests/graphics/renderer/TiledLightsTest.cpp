#include "DeferredRendererFixture.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using deferred_testing::DeferredRendererTest;
using EShading = CDeferredRenderer::EPointLightShading;

// A window whose sides are not multiples of the tile size, so that the last column and row of tiles are partial.
constexpr unsigned kWidth = 200;
constexpr unsigned kHeight = 152;

class TiledLightsTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        window.width = kWidth;
        window.height = kHeight;
        ASSERT_TRUE(createRenderer());
    }

    // Ground, a row of boxes to give depth edges, and lights of many colours and sizes over them, seen at a slant.
    void buildScene(int lights) {
        const ResourceId white = whiteMaterial();
        addGround(white);
        for (int box = -3; box <= 3; ++box) {
            scene.addSceneObject(boxMesh(), white, glm::vec3(static_cast<float>(box) * 3.0f, 0.5f, -2.0f),
                                 glm::vec3(0.0f, 0.3f * static_cast<float>(box), 0.0f), glm::vec3(1.0f));
        }
        scene.setAmbientLight(glm::vec3(1.0f), 0.02f);
        for (int light = 0; light < lights; ++light) {
            const float x = static_cast<float>(light % 12) * 2.0f - 11.0f;
            const float z = static_cast<float>(light / 12) * 2.5f - 12.0f;
            const glm::vec3 colour(0.3f + 0.7f * static_cast<float>(light % 3 == 0),
                                   0.3f + 0.7f * static_cast<float>(light % 3 == 1),
                                   0.3f + 0.7f * static_cast<float>(light % 3 == 2));
            scene.addPointLight(glm::vec3(x, 0.4f + 0.3f * static_cast<float>(light % 4), z),
                                1.5f + static_cast<float>(light % 5), colour, 0.6f, false);
        }
        setCamera(glm::vec3(0.0f, 7.0f, 12.0f), glm::vec3(0.0f, 0.0f, -3.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }

    std::vector<std::uint8_t> drawWith(EShading shading) {
        renderer->setPointLightShading(shading);
        drawFrame();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The largest difference of one channel between the two images, and how many pixels the lights brightened.
    static int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int largest = 0;
        for (std::size_t index = 0; index < a.size(); ++index) {
            largest = std::max(largest, std::abs(int{a[index]} - int{b[index]}));
        }
        return largest;
    }

    static std::size_t brightPixels(const std::vector<std::uint8_t>& image) {
        std::size_t bright = 0;
        for (std::size_t index = 0; index < image.size(); index += 4) {
            bright += image[index] + image[index + 1] + image[index + 2] > 150 ? 1 : 0;
        }
        return bright;
    }
};

TEST_F(TiledLightsTest, TilesShowTheImageOfTheVolumes) {
    struct Case {
        const char* name;
        int lights;
        // A light around the camera covers every tile.
        bool aroundCamera;
    };
    for (const Case& c : {Case{"96 lights", 96, false}, Case{"120 lights and one around the camera", 120, true}}) {
        SCOPED_TRACE(c.name);
        scene = CScene();
        buildScene(c.lights);
        if (c.aroundCamera) {
            scene.addPointLight(glm::vec3(0.0f, 6.0f, 11.0f), 30.0f, glm::vec3(0.2f, 0.2f, 0.5f), 0.8f, false);
        }
        const std::vector<std::uint8_t> volumes = drawWith(EShading::Volumes);
        const std::size_t drawnByVolumes = renderer->getDrawnPointLights();
        const std::vector<std::uint8_t> tiles = drawWith(EShading::Tiles);
        EXPECT_LE(largestDifference(volumes, tiles), 2);
        EXPECT_GT(brightPixels(tiles), kWidth * kHeight / 4) << "the lights light much of the image";
        EXPECT_EQ(renderer->getDrawnPointLights(), drawnByVolumes);
        EXPECT_GT(drawnByVolumes, 30u);
        EXPECT_LT(drawnByVolumes, static_cast<std::size_t>(c.lights + 1)) << "some lights are out of view";
    }
}

// Display mode 6 colours each tile by its number of lights: tiles under a cluster of eight lights take the step of 8
// to 15 lights (yellow-green), tiles that no light reaches the step of none (dark blue); the legend's second box, one
// light, is blue.
TEST_F(TiledLightsTest, LightCountViewShowsTheLightsOfEachTile) {
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(1.0f), 0.3f);
    settings().displayMode = EDisplayMode::LightCount;
    // Lights with a shadow are drawn by their volumes whatever the shading of the others, and count alike.
    for (const bool castsShadow : {false, true}) {
        scene = CScene();
        addGround(whiteMaterial());
        for (int light = 0; light < 8; ++light) {
            scene.addPointLight(glm::vec3(-5.0f + 0.1f * static_cast<float>(light), 0.5f, 0.0f), 1.0f, glm::vec3(1.0f),
                                0.5f, castsShadow);
        }
        for (const EShading shading : {EShading::Volumes, EShading::Tiles}) {
            renderer->setPointLightShading(shading);
            drawFrame();
            const deferred_testing::Pixel crowded = readWorld(glm::vec3(-5.0f, 0.0f, 0.0f));
            const deferred_testing::Pixel empty = readWorld(glm::vec3(5.0f, 0.0f, 0.0f));
            EXPECT_GT(crowded.g, crowded.b + 60)
                << castsShadow << ": " << crowded.r << ", " << crowded.g << ", " << crowded.b;
            EXPECT_GT(crowded.r, crowded.b + 30);
            EXPECT_GT(empty.b, empty.r + 10) << empty.r << ", " << empty.g << ", " << empty.b;
            EXPECT_LT(empty.g, crowded.g - 60);
            const deferred_testing::Pixel oneLight = readPixel(8 + 24 + 10, 8 + 20);
            EXPECT_GT(oneLight.b, 200);
            EXPECT_LT(oneLight.r, 90);
        }
    }
    // Without lights the view shows none again, not the lists of the frame before.
    scene = CScene();
    addGround(whiteMaterial());
    drawFrame();
    const deferred_testing::Pixel unlit = readWorld(glm::vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_GT(unlit.b, unlit.g + 10) << unlit.r << ", " << unlit.g << ", " << unlit.b;
}

} // namespace
