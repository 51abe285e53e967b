#include "DeferredRendererFixture.h"

#include <cstdint>
#include <cstdlib>

namespace {

using deferred_testing::BothRenderersTest;
using deferred_testing::DeferredRendererTest;
using deferred_testing::displayed;
using deferred_testing::Pixel;

// A box standing on the ground, seen from above at a slant, lit by the ambient light alone: the ground along the
// box's foot lies in a crease.
class AmbientOcclusionTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        addWhiteBoxOnWhiteGround(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(2.0f));
        scene.setAmbientLight(glm::vec3(1.0f), 0.5f);
        setCamera(glm::vec3(0.0f, 8.0f, 6.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }

    Pixel drawAndRead(bool occlusion, const glm::vec3& point) {
        settings().ambientOcclusion = occlusion;
        drawFrame();
        return readWorld(point);
    }
};

TEST_F(AmbientOcclusionTest, CreaseIsDarkerWithOcclusionAndOpenGroundIsNot) {
    // Before the box's face towards the camera, and far from the box.
    const glm::vec3 crease(0.0f, 0.0f, 1.15f);
    const glm::vec3 open(-4.5f, 0.0f, -2.0f);
    const int creaseWithout = drawAndRead(false, crease).luminance();
    const int openWithout = drawAndRead(false, open).luminance();
    const int creaseWith = drawAndRead(true, crease).luminance();
    const int openWith = drawAndRead(true, open).luminance();
    EXPECT_LT(creaseWith, creaseWithout - 10) << creaseWith << " with, " << creaseWithout << " without";
    EXPECT_NEAR(openWith, openWithout, 2);
}

TEST_F(AmbientOcclusionTest, DisplayModeFiveShowsTheOcclusionEvenWhenItIsOff) {
    settings().displayMode = EDisplayMode::Occlusion;
    const glm::vec3 crease(0.0f, 0.0f, 1.15f);
    const glm::vec3 open(-4.5f, 0.0f, -2.0f);
    for (bool occlusion : {true, false}) {
        SCOPED_TRACE(occlusion);
        const Pixel creasePixel = drawAndRead(occlusion, crease);
        const Pixel openPixel = readWorld(open);
        EXPECT_GT(openPixel.r, 245);
        EXPECT_LT(creasePixel.r, openPixel.r - 25);
        // Grey, not red.
        EXPECT_EQ(creasePixel.g, creasePixel.r);
        EXPECT_EQ(creasePixel.b, creasePixel.r);
    }
}

// A strong small light on dark ground, whose reach ends at 2 units from its foot.
TEST_F(DeferredRendererTest, BloomBrightensTheSurroundingsOfABrightLightOnly) {
    ASSERT_TRUE(createRenderer());
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(1.0f), 0.02f);
    scene.addPointLight(glm::vec3(0.0f, 0.5f, 0.0f), 2.0f, glm::vec3(1.0f), 20.0f, true);
    const glm::vec3 beside(2.5f, 0.0f, 0.0f);
    const glm::vec3 far(9.0f, 0.0f, 6.0f);
    int without[2] = {0, 0};
    int with[2] = {0, 0};
    for (bool bloom : {false, true}) {
        settings().bloom = bloom;
        drawFrame();
        int* read = bloom ? with : without;
        read[0] = readWorld(beside).luminance();
        read[1] = readWorld(far).luminance();
    }
    EXPECT_GT(with[0], without[0] + 10) << with[0] << " with, " << without[0] << " without";
    EXPECT_NEAR(with[1], without[1], 1);
    // A light that stays below the screen's white blooms nowhere.
    scene = CScene();
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(1.0f), 0.3f);
    for (bool bloom : {false, true}) {
        settings().bloom = bloom;
        drawFrame();
        (bloom ? with : without)[0] = readPixel(64, 64).luminance();
    }
    EXPECT_EQ(with[0], without[0]);
}

// Mid-grey light is shown as mid-grey: the curve leaves mid-tones as they are, where Reinhard's darkened them.
TEST_F(DeferredRendererTest, MidToneKeepsItsBrightnessAndExposureScalesTheLight) {
    ASSERT_TRUE(createRenderer());
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(1.0f), 0.18f);
    struct Case {
        float exposure;
        int expected;
    };
    // sRGB of 0.18 is 118; exposure 0.5 shows 0.09 (84); exposure 4 shows 0.72 on the shoulder.
    for (const Case& entry : {Case{1.0f, 118}, Case{0.5f, 84}, Case{4.0f, displayed(glm::vec3(0.72f)).r}}) {
        SCOPED_TRACE(entry.exposure);
        settings().exposure = entry.exposure;
        drawFrame();
        EXPECT_NEAR(readPixel(64, 64).r, entry.expected, 1);
    }
}

// The forward program's fixed light as an upward face receives it: its sun, and its sky fill.
const glm::vec3 kForwardSunDirection(-0.35f, -0.85f, -0.4f);
const glm::vec3 kForwardSunColour(1.0f, 0.94f, 0.82f);
const glm::vec3 kForwardSkyFill(0.34f, 0.38f, 0.46f);

TEST_F(BothRenderersTest, MidGreyIsEquallyBrightInBothRenderersAtEveryExposure) {
    // sRGB 118 is linear 0.18.
    const ResourceId grey = resourceManager.createImage({118, 118, 118}, 1, 1, EColorFormat::RGB);
    addGround(resourceManager.createMaterial(grey, -1, -1, -1, -1, -1));
    // The deferred renderer lit as the forward program lights an upward face.
    scene.setAmbientLight(kForwardSkyFill, 1.0f);
    scene.addDirectionalLight(kForwardSunDirection, kForwardSunColour, 1.0f, true);
    const float facing = glm::dot(glm::vec3(0.0f, 1.0f, 0.0f), -glm::normalize(kForwardSunDirection));
    const glm::vec3 radiance = 0.18f * (kForwardSkyFill + kForwardSunColour * facing);
    for (float exposure : {0.25f, 1.0f, 3.0f}) {
        SCOPED_TRACE(exposure);
        settings().exposure = exposure;
        drawFrame(deferred_testing::ERendererKind::Deferred);
        const Pixel deferred = readPixel(64, 64);
        drawFrame(deferred_testing::ERendererKind::Forward);
        const Pixel forwardPixel = readPixel(64, 64);
        const Pixel expected = displayed(radiance, exposure);
        for (const Pixel& pixel : {deferred, forwardPixel}) {
            EXPECT_NEAR(pixel.r, expected.r, 2) << pixel.r << ", " << pixel.g << ", " << pixel.b;
            EXPECT_NEAR(pixel.g, expected.g, 2) << pixel.r << ", " << pixel.g << ", " << pixel.b;
            EXPECT_NEAR(pixel.b, expected.b, 2) << pixel.r << ", " << pixel.g << ", " << pixel.b;
        }
    }
}

} // namespace
