#include "DeferredRendererFixture.h"

#include "graphics/renderer/CForwardRenderer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using deferred_testing::BothRenderersTest;
using deferred_testing::displayed;
using deferred_testing::Pixel;

float decodeSrgb(int level) {
    const float encoded = static_cast<float>(level) / 255.0f;
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

int largestChannelDifference(const Pixel& a, const Pixel& b) {
    return std::max(std::abs(a.r - b.r), std::max(std::abs(a.g - b.g), std::abs(a.b - b.b)));
}

// The forward program's fixed light as an upward face receives it: its sun, and its sky fill.
const glm::vec3 kForwardSunDirection(-0.35f, -0.85f, -0.4f);
const glm::vec3 kForwardSunColour(1.0f, 0.94f, 0.82f);
const glm::vec3 kForwardSkyFill(0.34f, 0.38f, 0.46f);

// Both renderers over one set of resources, looking down at the ground.
class LinearLightTest : public BothRenderersTest {
protected:
    ResourceId colourMaterial(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        const ResourceId image = resourceManager.createImage({red, green, blue}, 1, 1, EColorFormat::RGB);
        return resourceManager.createMaterial(image, -1, -1, -1, -1, -1);
    }

    // Draws the scene with one more directional light, which is gone again afterwards.
    Pixel drawDeferredWithSun(const glm::vec3& direction, const glm::vec3& colour, float intensity) {
        CScene lit = scene;
        lit.addDirectionalLight(direction, colour, intensity, true);
        std::swap(scene, lit);
        drawFrame();
        std::swap(scene, lit);
        return readPixel(64, 64);
    }
};

TEST_F(LinearLightTest, BrightColouredLightKeepsItsHueWithoutClipping) {
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(0.0f), 0.0f);
    const glm::vec3 orange(1.0f, 0.5f, 0.1f);
    int previousRed = 0;
    for (float intensity : {1.0f, 4.0f, 30.0f}) {
        SCOPED_TRACE(intensity);
        const Pixel pixel = drawDeferredWithSun(glm::vec3(0.0f, -1.0f, 0.0f), orange, intensity);
        // The shown colour, back in linear light, has the light's proportions.
        const float red = decodeSrgb(pixel.r);
        EXPECT_NEAR(decodeSrgb(pixel.g) / red, 0.5f, 0.02f) << pixel.r << ", " << pixel.g << ", " << pixel.b;
        EXPECT_NEAR(decodeSrgb(pixel.b) / red, 0.1f, 0.01f) << pixel.r << ", " << pixel.g << ", " << pixel.b;
        // A brighter light shows brighter, and no channel clips.
        EXPECT_GT(pixel.r, previousRed);
        EXPECT_LT(pixel.r, 255);
        previousRed = pixel.r;
    }
}

// The deferred renderer lit like the forward program's fixed light shows a surface as the forward renderer does, and
// both show the tone-mapped, sRGB-encoded product of the decoded texture colour and the light.
TEST_F(LinearLightTest, BothRenderersShowTheSameLightEquallyBright) {
    struct Case {
        std::uint8_t red;
        std::uint8_t green;
        std::uint8_t blue;
    };
    const float facing = glm::dot(glm::vec3(0.0f, 1.0f, 0.0f), -glm::normalize(kForwardSunDirection));
    for (const Case& albedo : {Case{255, 255, 255}, Case{200, 120, 60}, Case{60, 60, 60}}) {
        SCOPED_TRACE(testing::Message() << int{albedo.red} << ", " << int{albedo.green} << ", " << int{albedo.blue});
        scene = CScene();
        addGround(colourMaterial(albedo.red, albedo.green, albedo.blue));
        scene.setAmbientLight(kForwardSkyFill, 1.0f);
        const Pixel deferred = drawDeferredWithSun(kForwardSunDirection, kForwardSunColour, 1.0f);
        forward->draw(scene, *camera, window, *graphicsResourceManager);
        const Pixel forwardPixel = readPixel(64, 64);

        const glm::vec3 linearAlbedo(decodeSrgb(albedo.red), decodeSrgb(albedo.green), decodeSrgb(albedo.blue));
        const Pixel expected = displayed(linearAlbedo * (kForwardSkyFill + kForwardSunColour * facing));
        EXPECT_LE(largestChannelDifference(deferred, forwardPixel), 2)
            << "deferred " << deferred.r << ", " << deferred.g << ", " << deferred.b << "; forward " << forwardPixel.r
            << ", " << forwardPixel.g << ", " << forwardPixel.b;
        EXPECT_LE(largestChannelDifference(deferred, expected), 2)
            << "deferred " << deferred.r << ", " << deferred.g << ", " << deferred.b << "; expected " << expected.r
            << ", " << expected.g << ", " << expected.b;
    }
}

} // namespace
