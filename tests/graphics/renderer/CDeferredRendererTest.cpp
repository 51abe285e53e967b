#include "DeferredRendererFixture.h"

#include "support/GLCallCounter.h"

#include <filesystem>

namespace {

using deferred_testing::DeferredRendererTest;
using deferred_testing::Pixel;
using testing_support::ScopedGLCallCounter;

const char* const kFunctionGeometry = "CDeferredRenderer::geometryPass";
const char* const kFunctionShadowMap = "CDeferredRenderer::shadowMapPass";
const char* const kCustomShaderWarning = "Deferred renderer does not support custom material shaders.";

TEST_F(DeferredRendererTest, EmptySceneLeavesBuffersAtTheirClearValues) {
    ASSERT_TRUE(createRenderer());
    scene.setAmbientLight(glm::vec3(0.5f, 0.25f, 1.0f), 0.4f);
    struct Case {
        int displayMode;
        Pixel expected;
    };
    // Diffuse/glow black, normal/specular (0.5, 0.5, 1), depth 1 (the far end of the ramp), light = ambient as the
    // screen shows light.
    const Case cases[] = {{1, {0, 0, 0}},
                          {3, {128, 128, 255}},
                          {2, {255, 255, 255}},
                          {4, deferred_testing::displayed(glm::vec3(0.2f, 0.1f, 0.4f))}};
    for (const Case& displayed : cases) {
        settings().displayMode = static_cast<EDisplayMode>(displayed.displayMode);
        drawFrame();
        const Pixel pixel = readPixel(64, 64);
        EXPECT_NEAR(pixel.r, displayed.expected.r, 1) << "display mode " << displayed.displayMode;
        EXPECT_NEAR(pixel.g, displayed.expected.g, 1) << "display mode " << displayed.displayMode;
        EXPECT_NEAR(pixel.b, displayed.expected.b, 1) << "display mode " << displayed.displayMode;
    }
    EXPECT_FALSE(log.containsMessage("GL Error: ")) << log.dump();
}

TEST_F(DeferredRendererTest, PointLightFallsOffToNothingAtItsRadius) {
    ASSERT_TRUE(createRenderer());
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
    scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), 8.0f, glm::vec3(1.0f), 1.0f, true);
    drawFrame();

    const int near = readWorld(glm::vec3(0.5f, 0.0f, 0.0f)).luminance();
    const int middle = readWorld(glm::vec3(4.0f, 0.0f, 0.0f)).luminance();
    const int outside = readWorld(glm::vec3(9.0f, 0.0f, 0.0f)).luminance();
    EXPECT_GT(near, middle + 40);
    EXPECT_GT(middle, outside + 5);
    EXPECT_NEAR(outside, 26, 2); // ambient 0.01 on white, sRGB-encoded
}

TEST_F(DeferredRendererTest, LightsAddTheirColourScaledByTheirIntensity) {
    ASSERT_TRUE(createRenderer());
    const ResourceId white = whiteMaterial();
    const glm::vec3 orange(1.0f, 0.4f, 0.0f);
    const glm::vec3 groundPoint(1.0f, 0.0f, 0.0f);
    for (bool point : {true, false}) {
        SCOPED_TRACE(point ? "point light" : "directional light");
        // Intensity 0 stands for the ambient light alone.
        std::vector<Pixel> lit;
        for (float intensity : {0.0f, 0.4f, 0.8f}) {
            CScene oneLight;
            std::swap(scene, oneLight);
            addGround(white);
            scene.setAmbientLight(glm::vec3(1.0f), 0.05f);
            if (point) {
                scene.addPointLight(glm::vec3(0.0f, 2.0f, 0.0f), 10.0f, orange, intensity, true);
            } else {
                scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), orange, intensity, true);
            }
            drawFrame();
            lit.push_back(readWorld(groundPoint));
        }
        const Pixel& ambient = lit[0];
        EXPECT_GT(lit[1].r, ambient.r + 40);
        // Tone mapping compresses the step from 0.4 to 0.8.
        EXPECT_GT(lit[2].r, lit[1].r + 15);
        for (const Pixel& pixel : {lit[1], lit[2]}) {
            // Orange: red gains most, green less, blue nothing.
            EXPECT_GT(pixel.r - ambient.r, pixel.g - ambient.g + 20);
            EXPECT_GT(pixel.g, ambient.g + 10);
            // Blue gains nothing (tone mapping scales the ambient blue down a little as red grows).
            EXPECT_LE(pixel.b, ambient.b + 3);
        }
    }
}

TEST_F(DeferredRendererTest, EveryLightOfTheSceneAddsItsOwnLight) {
    ASSERT_TRUE(createRenderer());
    addGround(whiteMaterial());
    scene.setAmbientLight(glm::vec3(1.0f), 0.05f);
    scene.addPointLight(glm::vec3(-5.0f, 1.0f, 0.0f), 4.0f, glm::vec3(1.0f, 0.0f, 0.0f), 1.0f, true);
    scene.addPointLight(glm::vec3(5.0f, 1.0f, 0.0f), 4.0f, glm::vec3(0.0f, 1.0f, 0.0f), 1.0f, true);
    // Directional lights after the point lights: a blue one straight down and a dim yellow one at a slant.
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 0.5f, true);
    scene.addDirectionalLight(glm::vec3(0.3f, -1.0f, 0.0f), glm::vec3(1.0f, 1.0f, 0.0f), 0.3f, true);
    drawFrame();
    const Pixel underRed = readWorld(glm::vec3(-5.0f, 0.0f, 0.0f));
    const Pixel underGreen = readWorld(glm::vec3(5.0f, 0.0f, 0.0f));
    const Pixel outsideBoth = readWorld(glm::vec3(0.0f, 0.0f, -8.0f));
    EXPECT_GT(underRed.r, underRed.g + 60);
    EXPECT_GT(underGreen.g, underGreen.r + 60);
    EXPECT_GT(outsideBoth.b, 13 + 60);
    EXPECT_GT(outsideBoth.r, 13 + 40);
    EXPECT_NEAR(outsideBoth.r, outsideBoth.g, 3);
}

// A pass whose program does not compile logs its error in every frame, and the passes after it still draw.
class DeferredMissingProgramTest : public DeferredRendererTest {
protected:
    void expectLitGroundWithBrokenSource(const char* source, const char* function, const char* message) {
        directory.writeFile(source, "not GLSL");
        ASSERT_TRUE(createRenderer());
        addGround(whiteMaterial());
        scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
        scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), 8.0f, glm::vec3(1.0f), 1.0f, true);
        drawFrame();
        EXPECT_TRUE(log.contains("Error", function, message)) << log.dump();
        // The point light's volume culls front faces; the full-screen passes after it must not inherit that.
        EXPECT_GT(readWorld(glm::vec3(0.5f, 0.0f, 0.0f)).luminance(), 100);
    }
};

TEST_F(DeferredMissingProgramTest, DirectionalLightProgram) {
    expectLitGroundWithBrokenSource("data/shadersource/deferred/directional_light_pass.frag",
                                    "CDeferredRenderer::directionalLightPass",
                                    "Shader program for directional light pass could not be retrieved.");
}

TEST_F(DeferredMissingProgramTest, DepthOfFieldProgramLeavesTheSharpImage) {
    settings().depthOfField = true;
    expectLitGroundWithBrokenSource("data/shadersource/post/depth_of_field_pass.frag",
                                    "CDeferredRenderer::depthOfFieldPass",
                                    "Shader program for depth-of-field pass could not be retrieved.");
}

TEST_F(DeferredRendererTest, LightVolumesLightWhatTheyReachWhereverTheCameraIs) {
    struct Case {
        const char* name;
        float radius;
    };
    // The camera stands two units above the ground, the light three.
    const Case cases[] = {
        {"camera inside the light volume", 20.0f},
        {"volume reaching past the far plane (1000)", 2000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScene fresh;
        std::swap(scene, fresh);
        ASSERT_TRUE(createRenderer());
        addGround(whiteMaterial());
        scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
        lookFromAbove(2.0f);
        scene.addPointLight(glm::vec3(0.0f, 3.0f, 0.0f), c.radius, glm::vec3(1.0f), 1.0f, true);
        drawFrame();
        EXPECT_GT(readPixel(64, 64).luminance(), 120);
    }
}

// A 2 x 1 x 2 box floating one unit above the ground, seen from above.
class DeferredShadowTest : public DeferredRendererTest {
protected:
    // A fresh scene and renderer: white ground and a white box floating over it, under the given ambient light.
    bool startBoxOverGround(float ambient) {
        CScene fresh;
        std::swap(scene, fresh);
        if (!createRenderer()) {
            return false;
        }
        const ResourceId white = whiteMaterial();
        addGround(white);
        addFloatingBox(white);
        scene.setAmbientLight(glm::vec3(1.0f), ambient);
        return true;
    }

    void addFloatingBox(ResourceId material) {
        scene.addSceneObject(boxMesh(), material, glm::vec3(0.0f, 1.5f, 0.0f), glm::vec3(0.0f),
                             glm::vec3(2.0f, 1.0f, 2.0f));
    }
};

TEST_F(DeferredShadowTest, BoxShadowsTheGroundUnderADirectionalLight) {
    ASSERT_TRUE(createRenderer());
    const ResourceId white = whiteMaterial();
    addGround(white);
    addFloatingBox(white);
    scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
    // Light falling at 45 degrees towards +x: the shadow lies between x = 0 and x = 3.
    scene.addDirectionalLight(glm::vec3(1.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, true);
    drawFrame();

    const int shadowed = readWorld(glm::vec3(2.2f, 0.0f, 0.0f)).luminance();
    const int litBeside = readWorld(glm::vec3(2.2f, 0.0f, 3.0f)).luminance();
    const int litOtherSide = readWorld(glm::vec3(-2.5f, 0.0f, 0.0f)).luminance();
    EXPECT_LT(shadowed, 40);
    EXPECT_GT(litBeside, shadowed + 100);
    EXPECT_NEAR(litBeside, litOtherSide, 4);
    EXPECT_FALSE(log.containsMessage("GL Error: ")) << log.dump();
}

TEST_F(DeferredShadowTest, ShadowsStartAtTheirCastersWithoutAcne) {
    ASSERT_TRUE(createRenderer());
    const ResourceId white = whiteMaterial();
    addGround(white);
    // A box standing on the ground, a thin slab floating 0.05 units above it, and a plane tilted by 60 degrees.
    scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 2.0f));
    scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f, 0.06f, 5.0f), glm::vec3(0.0f), glm::vec3(2.0f, 0.02f, 2.0f));
    scene.addSceneObject(boxMesh(), white, glm::vec3(-4.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, glm::radians(60.0f)),
                         glm::vec3(2.0f, 0.05f, 2.0f));
    scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
    struct Case {
        const char* name;
        glm::vec3 direction;
    };
    // The sun at 45 and at 70 degrees from the zenith, falling towards +x: the box's shadow starts at its wall.
    for (const Case& sun : {Case{"45 degrees", {1.0f, -1.0f, 0.0f}}, Case{"70 degrees", {0.94f, -0.34f, 0.0f}}}) {
        SCOPED_TRACE(sun.name);
        CScene lit = scene;
        lit.addDirectionalLight(sun.direction, glm::vec3(1.0f), 1.0f, true);
        std::swap(scene, lit);
        // Close above the shadow side, where a pixel is about 0.03 units wide. Ambient light alone gives 26, the
        // sun adds at least 87.
        setCamera(glm::vec3(1.6f, 3.0f, 0.0f), glm::vec3(1.6f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
        drawFrame();
        for (int step = 2; step <= 20; ++step) {
            const float x = 1.0f + 0.01f * static_cast<float>(step);
            EXPECT_LT(readWorld(glm::vec3(x, 0.0f, 0.0f)).luminance(), 60) << "ground at x " << x;
        }
        // The ground beside the floating slab, under its shadow-side edge.
        setCamera(glm::vec3(1.6f, 3.0f, 5.0f), glm::vec3(1.6f, 0.0f, 5.0f), glm::vec3(0.0f, 0.0f, -1.0f));
        drawFrame();
        // Its shadow reaches 0.05 to 0.14 units past its edge, within the soft edge of the filter: the ground
        // there is darker than open ground (about 30 levels after tone mapping).
        const int openGround = readWorld(glm::vec3(3.0f, 0.0f, 5.0f)).luminance();
        EXPECT_LT(readWorld(glm::vec3(1.03f, 0.0f, 5.0f)).luminance(), openGround - 20) << "beside the slab";

        // Open ground and the tilted plane, seen from further off: lit evenly, without self-shadowing.
        setCamera(glm::vec3(0.0f, 12.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
        drawFrame();
        std::swap(scene, lit);
        for (const glm::vec3& open : {glm::vec3(-1.5f, 0.0f, 3.0f), glm::vec3(3.0f, 0.0f, -3.5f)}) {
            const int reference = readWorld(open).luminance();
            EXPECT_GT(reference, 100) << "open ground at x " << open.x;
            for (int step = 1; step < 8; ++step) {
                const glm::vec3 nearby = open + glm::vec3(0.07f * static_cast<float>(step), 0.0f, 0.0f);
                EXPECT_NEAR(readWorld(nearby).luminance(), reference, 3) << "ground at x " << nearby.x;
            }
        }
        const int tiltedReference = readWorld(glm::vec3(-4.0f, 1.0f, 0.0f)).luminance();
        for (int step = -5; step <= 5; ++step) {
            const glm::vec3 onPlane(-4.0f + 0.05f * static_cast<float>(step), 1.0f + 0.0866f * static_cast<float>(step),
                                    0.3f);
            EXPECT_NEAR(readWorld(onPlane).luminance(), tiltedReference, 3) << "tilted plane step " << step;
        }
    }
}

TEST_F(DeferredShadowTest, LightStraightDownShadowsTheGroundRightUnderTheBox) {
    ASSERT_TRUE(createRenderer());
    const ResourceId white = whiteMaterial();
    addGround(white);
    addFloatingBox(white);
    scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, true);
    setCamera(glm::vec3(8.0f, 10.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    drawFrame();

    EXPECT_LT(readWorld(glm::vec3(0.7f, 0.0f, 0.0f)).luminance(), 40);
    EXPECT_GT(readWorld(glm::vec3(-2.5f, 0.0f, 0.0f)).luminance(), 150);
}

TEST_F(DeferredShadowTest, OnlyLightsWhoseFlagAsksForItCastShadowsAndTheOthersDrawNone) {
    for (bool castsShadow : {true, false}) {
        SCOPED_TRACE(castsShadow ? "shadow flag on" : "shadow flag off");
        ASSERT_TRUE(startBoxOverGround(0.01f));
        // The ray from the light through the box centre meets the ground at x = 1.8.
        scene.addPointLight(glm::vec3(-3.0f, 4.0f, 0.0f), 15.0f, glm::vec3(1.0f), 1.0f, castsShadow);
        drawFrame();

        const int behindTheBox = readWorld(glm::vec3(1.8f, 0.0f, 0.0f)).luminance();
        const int litBeside = readWorld(glm::vec3(1.8f, 0.0f, 3.5f)).luminance();
        if (castsShadow) {
            EXPECT_LT(behindTheBox, 40);
            EXPECT_GT(litBeside, behindTheBox + 50);
        } else {
            EXPECT_GT(behindTheBox, 100) << "the light reaches the ground the box would shadow";
        }
        EXPECT_EQ(renderer->getShadowStatistics().drawn, castsShadow ? 1u : 0u);
    }
    for (bool castsShadow : {true, false}) {
        SCOPED_TRACE(castsShadow ? "directional, shadow flag on" : "directional, shadow flag off");
        ASSERT_TRUE(startBoxOverGround(0.01f));
        scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, castsShadow);
        setCamera(glm::vec3(8.0f, 10.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        drawFrame();
        const int underTheBox = readWorld(glm::vec3(0.7f, 0.0f, 0.0f)).luminance();
        EXPECT_TRUE(castsShadow ? underTheBox < 40 : underTheBox > 150) << underTheBox;
        EXPECT_EQ(renderer->getShadowStatistics().drawn, castsShadow ? 1u : 0u);
    }
}

TEST_F(DeferredShadowTest, LightsOutOfViewOrLightingNothingAreNotDrawn) {
    ASSERT_TRUE(startBoxOverGround(0.1f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    scene.addPointLight(glm::vec3(-3.0f, 4.0f, 0.0f), 15.0f, glm::vec3(1.0f), 1.0f, false);
    scene.addPointLight(glm::vec3(0.0f, 4.0f, 500.0f), 15.0f, glm::vec3(1.0f), 1.0f, false);
    scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), nan, glm::vec3(1.0f), 1.0f, false);
    scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), 5.0f, glm::vec3(1.0f), -3.0f, false);
    scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), 0.0f, glm::vec3(1.0f), 1.0f, false);
    drawFrame();
    EXPECT_EQ(renderer->getDrawnPointLights(), 1u);
    EXPECT_EQ(renderer->getCulledPointLights(), 4u);
    EXPECT_EQ(renderer->getScenePointLights(), 5u);
    EXPECT_GT(readWorld(glm::vec3(-3.0f, 0.0f, 2.0f)).luminance(), 100) << "the one light still lights the ground";
}

TEST_F(DeferredShadowTest, PointLightShadowFallsAwayFromTheLightOnEverySide) {
    // The light stands three units to one side of the box and four up; its shadow through the box centre meets
    // the ground 1.8 units to the other side, and the ground beside the shadow lies in the same cube face.
    const glm::vec2 sides[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
    for (const glm::vec2& side : sides) {
        SCOPED_TRACE(testing::Message() << "light towards (" << side.x << ", " << side.y << ")");
        ASSERT_TRUE(startBoxOverGround(0.1f));
        scene.addPointLight(glm::vec3(3.0f * side.x, 4.0f, 3.0f * side.y), 15.0f, glm::vec3(1.0f), 1.0f, true);
        drawFrame();

        const glm::vec3 shadow(-1.8f * side.x, 0.0f, -1.8f * side.y);
        const glm::vec3 across(side.y, 0.0f, side.x);
        const int shadowed = readWorld(shadow).luminance();
        // Ambient 0.1 alone shows as 85 after tone mapping and sRGB encoding.
        EXPECT_LT(shadowed, 95);
        EXPECT_GT(readWorld(shadow + 3.5f * across).luminance(), shadowed + 25);
    }
}

TEST_F(DeferredShadowTest, PointLightShadowIsContinuousAcrossACubeFaceBoundary) {
    ASSERT_TRUE(createRenderer());
    const ResourceId white = whiteMaterial();
    addGround(white);
    scene.setAmbientLight(glm::vec3(1.0f), 0.1f);
    // Four units above the origin, the light's -y and +x cube faces meet on the ground along x = 4. A thin slab
    // turned by 45 degrees casts a shadow whose edge crosses that line diagonally at z = 2.1.
    scene.addPointLight(glm::vec3(0.0f, 4.0f, 0.0f), 30.0f, glm::vec3(1.0f), 1.0f, true);
    scene.addSceneObject(boxMesh(), white, glm::vec3(2.707f, 1.95f, 0.293f), glm::vec3(0.0f, glm::radians(45.0f), 0.0f),
                         glm::vec3(2.0f, 0.1f, 4.0f));
    // Looking straight down at the crossing from 2 units: the boundary is the middle column, about 55 pixels a
    // unit, and the shadow's edge runs diagonally through the image (shadow up and to the right).
    window.width = 256;
    window.height = 256;
    setCamera(glm::vec3(4.0f, 2.0f, 2.1f), glm::vec3(4.0f, 0.0f, 2.1f), glm::vec3(0.0f, 0.0f, -1.0f));
    drawFrame();
    std::vector<std::vector<Pixel>> image;
    for (int y = 0; y < 256; ++y) {
        image.push_back(readRow(y));
    }
    const auto luminance = [&image](int x, int y) {
        return image[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)].luminance();
    };

    // The edge's diagonal offset (row plus column where the column first drops to half-way between lit and
    // shadowed), averaged over columns on one side of the boundary.
    const int halfWay = 129;
    const auto edgeOffset = [&](int firstColumn, int lastColumn) {
        float sum = 0.0f;
        for (int x = firstColumn; x <= lastColumn; ++x) {
            int y = 1;
            while (y < 255 && luminance(x, y) > halfWay) {
                ++y;
            }
            const float above = static_cast<float>(luminance(x, y - 1) - halfWay);
            const float below = static_cast<float>(halfWay - luminance(x, y));
            sum += static_cast<float>(x + y - 1) + above / std::max(above + below, 1.0f);
        }
        return sum / static_cast<float>(lastColumn - firstColumn + 1);
    };
    // A face of the wrong angle pulls each side's content towards its face's centre: about 3.4 pixels of step.
    EXPECT_NEAR(edgeOffset(96, 120), edgeOffset(136, 160), 1.5);

    // Inside the shadow and on lit ground, crossing the boundary changes a row no more than any other step.
    for (const int y : {200, 40}) {
        SCOPED_TRACE(testing::Message() << "row " << y);
        int largestElsewhere = 0;
        for (int x = 88; x < 168; ++x) {
            if (x < 126 || x > 129) {
                largestElsewhere = std::max(largestElsewhere, std::abs(luminance(x + 1, y) - luminance(x, y)));
            }
        }
        for (int x = 126; x <= 129; ++x) {
            EXPECT_LE(std::abs(luminance(x + 1, y) - luminance(x, y)), largestElsewhere + 2) << "column " << x;
        }
    }
}

TEST_F(DeferredRendererTest, NormalMapTiltsTheSurfaceAlongItsTextureAxes) {
    ASSERT_TRUE(createRenderer());
    // On the ground's top face s runs along +z and t along +x; the map's red axis follows s, and its green
    // axis points up the picture, that is towards smaller t.
    struct Case {
        std::uint8_t red;
        std::uint8_t green;
        glm::vec3 expected;
    };
    const float tilt = 0.7071f;
    const Case cases[] = {{218, 128, {0.0f, tilt, tilt}}, {128, 218, {-tilt, tilt, 0.0f}}};
    settings().displayMode = EDisplayMode::NormalSpecular;
    for (const Case& mapped : cases) {
        CScene groundOnly;
        std::swap(scene, groundOnly);
        const ResourceId normalMap =
            resourceManager.createImage({mapped.red, mapped.green, 218}, 1, 1, EColorFormat::RGB);
        addGround(resourceManager.createMaterial(-1, normalMap, -1, -1, -1, -1));
        drawFrame();
        const Pixel packed = readPixel(64, 64);
        const glm::vec3 normal = glm::vec3(packed.r, packed.g, packed.b) / 127.5f - 1.0f;
        EXPECT_NEAR(normal.x, mapped.expected.x, 0.05f);
        EXPECT_NEAR(normal.y, mapped.expected.y, 0.05f);
        EXPECT_NEAR(normal.z, mapped.expected.z, 0.05f);
    }
}

TEST_F(DeferredRendererTest, NormalMapIsMirroredWithItsTileAlongS) {
    ASSERT_TRUE(createRenderer());
    // A 4 x 2 quad on the ground with s from 0 to 2 along +x: two tiles, the second mirrored by the wrap mode.
    const std::vector<float> positions = {-2, 0, 1, 2, 0, 1, 2, 0, -1, -2, 0, 1, 2, 0, -1, -2, 0, -1};
    const std::vector<float> normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    const std::vector<float> texCoords = {0, 1, 2, 1, 2, 0, 0, 1, 2, 0, 0, 0};
    const ResourceId strip = resourceManager.createMesh(positions, {}, normals, texCoords, EPrimitiveType::Triangle);
    // Tilted towards the picture's right, which is +s in the first tile and -s in the mirrored second one.
    const ResourceId normalMap = resourceManager.createImage({218, 128, 218}, 1, 1, EColorFormat::RGB);
    scene.addSceneObject(strip, resourceManager.createMaterial(-1, normalMap, -1, -1, -1, -1), glm::vec3(0.0f),
                         glm::vec3(0.0f), glm::vec3(1.0f));
    settings().displayMode = EDisplayMode::NormalSpecular;
    drawFrame();
    const float tilt = 0.7071f;
    struct Case {
        float x;
        float expectedNormalX;
    };
    for (const Case& tile : {Case{-1.0f, tilt}, Case{1.0f, -tilt}}) {
        const Pixel packed = readWorld(glm::vec3(tile.x, 0.0f, 0.0f));
        const glm::vec3 normal = glm::vec3(packed.r, packed.g, packed.b) / 127.5f - 1.0f;
        EXPECT_NEAR(normal.x, tile.expectedNormalX, 0.05f) << "tile at x = " << tile.x;
        EXPECT_NEAR(normal.y, tilt, 0.05f) << "tile at x = " << tile.x;
    }
}

TEST_F(DeferredRendererTest, MeshWithoutNormalsIsLit) {
    ASSERT_TRUE(createRenderer());
    // A square on the ground, facing up, with positions only.
    const std::vector<float> positions = {-2, 0, 2, 2, 0, 2, 2, 0, -2, -2, 0, 2, 2, 0, -2, -2, 0, -2};
    const ResourceId square = resourceManager.createMesh(positions, {}, {}, {}, EPrimitiveType::Triangle);
    scene.addSceneObject(square, whiteMaterial(), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    scene.setAmbientLight(glm::vec3(1.0f), 0.01f);
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, true);
    drawFrame();
    // Ambient light alone gives 26; the sun straight above adds the rest (188 after tone mapping).
    EXPECT_GT(readWorld(glm::vec3(0.5f, 0.0f, 0.5f)).luminance(), 150);
}

TEST_F(DeferredRendererTest, CustomProgramMaterialIsLeftOutWithOneWarningPerPassUntilItComesBack) {
    ASSERT_TRUE(createRenderer());
    const ResourceId image = resourceManager.createImage({255, 255, 255}, 1, 1, EColorFormat::RGB);
    const ResourceId program = resourceManager.loadShader("data/shader/post/fog_pass.ini");
    const ResourceId custom = resourceManager.createMaterial(image, -1, -1, -1, -1, program);
    scene.addSceneObject(boxMesh(), custom, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(10.0f));
    scene.addDirectionalLight(glm::vec3(0.2f, -1.0f, 0.1f), glm::vec3(1.0f), 1.0f, true);
    settings().displayMode = EDisplayMode::DiffuseGlow;
    CScene withoutTheObject;
    withoutTheObject.addDirectionalLight(glm::vec3(0.2f, -1.0f, 0.1f), glm::vec3(1.0f), 1.0f, true);
    // Frames 1 and 2 with the object, 3 without it, 4 with it again.
    const int expectedWarnings[] = {1, 1, 1, 2};
    for (int frame = 1; frame <= 4; ++frame) {
        if (frame == 3 || frame == 4) {
            std::swap(scene, withoutTheObject);
        }
        drawFrame();
        EXPECT_EQ(countLogLines("Warning", kFunctionGeometry, kCustomShaderWarning), expectedWarnings[frame - 1])
            << "frame " << frame;
        EXPECT_EQ(countLogLines("Warning", kFunctionShadowMap, kCustomShaderWarning), expectedWarnings[frame - 1])
            << "frame " << frame;
    }
    const Pixel centre = readPixel(64, 64);
    EXPECT_EQ(centre.r + centre.g + centre.b, 0);
}

TEST_F(DeferredRendererTest, ResizeRespecifiesWindowSizedTargetsOnceAndDrawsCorrectly) {
    ASSERT_TRUE(createRenderer());
    scene.addSceneObject(boxMesh(), whiteMaterial(), glm::vec3(-5.0f, 0.0f, -5.0f), glm::vec3(0.0f), glm::vec3(3.0f));
    settings().displayMode = EDisplayMode::DiffuseGlow;
    struct Frame {
        unsigned int width;
        unsigned int height;
        int respecified;
    };
    // G-buffer (3), light, illumination, four post-processing targets (anti-aliased, fogged, blurred vertically,
    // blurred), two of ambient occlusion and three of bloom follow the window; the shadow map and cube keep their size.
    // Textures keep their GL names; the light buffer's depth storage is made anew.
    const Frame frames[] = {{128, 128, 14}, {128, 128, 0}, {200, 100, 14}};
    for (const Frame& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        window.width = frame.width;
        window.height = frame.height;
        const ScopedGLCallCounter<epoxy_glTexImage2D> specified("glTexImage2D");
        const ScopedGLCallCounter<epoxy_glGenTextures> created("glGenTextures");
        const ScopedGLCallCounter<epoxy_glRenderbufferStorage> depthStorage("glRenderbufferStorage");
        drawFrame();
        EXPECT_EQ(specified.count(), frame.respecified);
        EXPECT_EQ(created.count(), 0);
        EXPECT_EQ(depthStorage.count(), frame.respecified > 0 ? 1 : 0);
    }
    // The box lies up and to the left of the view's centre.
    EXPECT_EQ(readWorld(glm::vec3(-5.0f, 1.5f, -5.0f)).r, 255);
    EXPECT_EQ(readPixel(150, 30).r, 0);
    EXPECT_EQ(readPixel(199, 99).r, 0);
}

TEST_F(DeferredRendererTest, MissingDepthVisualizationProgramStillStartsAndShowsTheClearedWindow) {
    std::filesystem::remove("data/shader/debug/visualize_depth_buffer_pass.ini");
    ASSERT_TRUE(createRenderer());
    EXPECT_TRUE(log.contains("Error", "CDeferredRenderer::init", "Failed to initialize depth visualization pass."));
    settings().displayMode = EDisplayMode::Depth;
    drawFrame();
    drawFrame();
    EXPECT_EQ(countLogLines("Error", "CDeferredRenderer::visualizeDepthPass",
                            "Shader program for depth visualization pass could not be retrieved."),
              2);
}

TEST_F(DeferredRendererTest, CreationFailsWhenARequiredFileIsMissing) {
    struct Case {
        const char* missing;
        const char* stepFunction;
        const char* stepMessage;
        const char* initMessage;
    };
    const Case cases[] = {
        {"data/shader/deferred/geometry_pass.ini", "CDeferredRenderer::initGeometryPass",
         "Failed to initialize the shader from file data/shader/deferred/geometry_pass.ini.",
         "Failed to intialize geometry pass."},
        {"data/mesh/sphere.obj", "CDeferredRenderer::initPointLightPass",
         "Failed to load point light volume mesh data/mesh/sphere.obj.", "Failed to initialize point light pass."},
        {"data/shader/post/fog_pass.ini", "CDeferredRenderer::initFogPass",
         "Failed to initialize the shader from file data/shader/post/fog_pass.ini.",
         "Failed to initialize post processing pass."},
        {"data/shader/compose_screenquad.ini", "CScreenQuadPass::init",
         "Failed to load screenquad shader data/shader/compose_screenquad.ini.",
         "Failed to initialize screen quad pass."},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.missing);
        copyRendererData();
        std::filesystem::remove(failing.missing);
        CResourceManager freshResources;
        freshResources.addResourceListener(graphicsResourceManager.get());
        log.clear();
        EXPECT_EQ(CDeferredRenderer::create(&freshResources), nullptr);
        EXPECT_TRUE(log.contains("Error", failing.stepFunction, failing.stepMessage)) << log.dump();
        EXPECT_TRUE(log.contains("Error", "CDeferredRenderer::init", failing.initMessage)) << log.dump();
        EXPECT_TRUE(log.contains("Error", "CDeferredRenderer::create",
                                 "Failed to create deferred renderer, initialization failed."));
        freshResources.removeResourceListener(graphicsResourceManager.get());
    }
}

TEST_F(DeferredRendererTest, ObjectWithoutMeshIsSkippedAndTheRestIsDrawn) {
    ASSERT_TRUE(createRenderer());
    const ResourceId white = whiteMaterial();
    scene.addSceneObject(999, white, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(4.0f));
    settings().displayMode = EDisplayMode::DiffuseGlow;
    drawFrame();
    drawFrame();
    EXPECT_EQ(
        countLogLines("Error", kFunctionGeometry, "Mesh or material of scene object id 0 could not be retrieved."), 1);
    EXPECT_EQ(readPixel(64, 64).r, 255);
}

} // namespace
