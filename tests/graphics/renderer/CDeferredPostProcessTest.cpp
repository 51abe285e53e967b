#include "DeferredRendererFixture.h"

#include <cstdlib>

namespace {

using deferred_testing::DeferredRendererTest;
using deferred_testing::Pixel;

int distance(const Pixel& a, const Pixel& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class DeferredPostProcessTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        white = whiteMaterial();
        // Ambient light far above the tone curve's knee shows white surfaces white, whatever faces where.
        scene.setAmbientLight(glm::vec3(1.0f), 1000.0f);
    }

    // Pixels of a row whose brightness lies clearly between the sky and a white surface.
    int countIntermediate(int y) const {
        int count = 0;
        for (const Pixel& pixel : readRow(y)) {
            count += pixel.luminance() > 110 && pixel.luminance() < 200 ? 1 : 0;
        }
        return count;
    }

    ResourceId white = -1;
};

TEST_F(DeferredPostProcessTest, FxaaSoftensAnAliasedEdgeWhileThePlainCopyKeepsIt) {
    // A white box turned about the vertical axis shows diagonal edges against the sky.
    scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f), glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(12.0f, 1.0f, 12.0f));
    int copied = 0;
    int antiAliased = 0;
    for (int y = 40; y < 90; y += 5) {
        settings().fxaa = false;
        drawFrame();
        copied += countIntermediate(y);
        settings().fxaa = true;
        drawFrame();
        antiAliased += countIntermediate(y);
    }
    EXPECT_EQ(copied, 0);
    EXPECT_GT(antiAliased, 10);
}

// Share of the pixel (x, y) of a 128 x 128 window covered by the convex polygon given in window coordinates,
// from 8 x 8 samples.
float coverage(const std::vector<glm::vec2>& polygon, int x, int y) {
    int inside = 0;
    for (int sy = 0; sy < 8; ++sy) {
        for (int sx = 0; sx < 8; ++sx) {
            const glm::vec2 point(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 8.0f,
                                  static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 8.0f);
            bool within = true;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const glm::vec2 edge = polygon[(i + 1) % polygon.size()] - polygon[i];
                const glm::vec2 offset = point - polygon[i];
                within = within && edge.x * offset.y - edge.y * offset.x >= 0.0f;
            }
            inside += within ? 1 : 0;
        }
    }
    return static_cast<float>(inside) / 64.0f;
}

TEST_F(DeferredPostProcessTest, FxaaBringsADiagonalEdgeCloserToTheTrueCoverage) {
    // A white square turned by 20 degrees over a black ground, seen from straight above: four diagonal edges.
    const ResourceId black = resourceManager.createImage({0, 0, 0}, 1, 1, EColorFormat::RGB);
    addGround(resourceManager.createMaterial(black, -1, -1, -1, -1, -1));
    const std::vector<float> positions = {-4, 0, 4, 4, 0, 4, 4, 0, -4, -4, 0, 4, 4, 0, -4, -4, 0, -4};
    const std::vector<float> normals(18, 0.0f);
    const std::vector<float> texCoords(12, 0.0f);
    const ResourceId square = resourceManager.createMesh(positions, {}, normals, texCoords, EPrimitiveType::Triangle);
    const float turn = glm::radians(20.0f);
    const glm::vec3 lifted(0.0f, 0.5f, 0.0f);
    scene.addSceneObject(square, white, lifted, glm::vec3(0.0f, turn, 0.0f), glm::vec3(1.0f));

    std::vector<glm::vec2> polygon;
    const glm::mat4 toWindow =
        camera->getProjection() * camera->getView() * glm::rotate(glm::mat4(1.0f), turn, glm::vec3(0.0f, 1.0f, 0.0f));
    for (const glm::vec2& corner : {glm::vec2(-4, 4), glm::vec2(4, 4), glm::vec2(4, -4), glm::vec2(-4, -4)}) {
        const glm::vec4 clip = toWindow * glm::vec4(corner.x, 0.0f, corner.y, 1.0f);
        polygon.emplace_back((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * 128.0f);
    }
    const auto errorAgainstCoverage = [&] {
        float error = 0.0f;
        for (int y = 0; y < 128; ++y) {
            const std::vector<Pixel> row = readRow(y);
            for (int x = 0; x < 128; ++x) {
                error += std::abs(static_cast<float>(row[static_cast<std::size_t>(x)].luminance()) / 255.0f -
                                  coverage(polygon, x, y));
            }
        }
        return error;
    };
    settings().fxaa = false;
    drawFrame();
    const float aliased = errorAgainstCoverage();
    settings().fxaa = true;
    drawFrame();
    const float antiAliased = errorAgainstCoverage();
    // Blending along the edges narrows the error by about 4 %; blending across them, as with a flipped edge
    // direction, widens it.
    EXPECT_LT(antiAliased, 0.97f * aliased) << "FXAA " << antiAliased << ", plain copy " << aliased;
}

class DeferredFogTest : public DeferredPostProcessTest {
protected:
    void SetUp() override {
        DeferredPostProcessTest::SetUp();
        addGround(white, 400.0f);
        // Low over the ground, looking along it: the bottom of the image is near, the horizon far.
        setCamera(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.8f, -10.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }

    struct Frame {
        Pixel near;
        Pixel far;
        Pixel sky;
    };

    Frame drawWithFog(int fogType) {
        settings().fogType = static_cast<EFogType>(fogType);
        drawFrame();
        return Frame{readWorld(glm::vec3(0.0f, 0.0f, -2.0f)), readWorld(glm::vec3(0.0f, 0.0f, -40.0f)),
                     readPixel(64, 127)};
    }
};

TEST_F(DeferredFogTest, FogAtAWorldPointStaysWhenTheCameraTurnsInPlace) {
    settings().fogType = EFogType::ExponentialSquared;
    // Looking down at the point, so that a pixel more or less does not change its distance much.
    const glm::vec3 eye(0.0f, 12.0f, 0.0f);
    const glm::vec3 point(0.0f, 0.0f, -20.0f);
    setCamera(eye, point, glm::vec3(0.0f, 1.0f, 0.0f));
    drawFrame();
    const Pixel ahead = readWorld(point);
    // Turned by 28 degrees about the vertical: the point is near the image's edge, as far away as before.
    const glm::vec3 turned =
        glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(28.0f), glm::vec3(0, 1, 0)) * glm::vec4(point - eye, 0.0f));
    setCamera(eye, eye + turned, glm::vec3(0.0f, 1.0f, 0.0f));
    drawFrame();
    const Pixel aside = readWorld(point);
    EXPECT_LE(distance(ahead, aside), 6) << "ahead " << ahead.r << ", aside " << aside.r;
}

TEST_F(DeferredFogTest, KindZeroAndUnknownKindsLeaveTheImageUnchanged) {
    const Frame clear = drawWithFog(0);
    EXPECT_EQ(uniformInt("data/shader/post/fog_pass.ini", "fog_type"), 0);
    const Frame unknown = drawWithFog(7);
    EXPECT_EQ(uniformInt("data/shader/post/fog_pass.ini", "fog_type"), 0);
    EXPECT_EQ(distance(clear.near, unknown.near), 0);
    EXPECT_EQ(distance(clear.far, unknown.far), 0);
    EXPECT_EQ(clear.near.luminance(), 255);
    EXPECT_EQ(clear.far.luminance(), 255);
}

TEST_F(DeferredFogTest, EveryFogKindMovesDistantSurfacesFurtherTowardsTheFogColour) {
    const Frame clear = drawWithFog(0);
    std::vector<Pixel> farPixels;
    for (int fogType : {1, 2, 3}) {
        SCOPED_TRACE(fogType);
        const Frame fogged = drawWithFog(fogType);
        EXPECT_EQ(uniformInt("data/shader/post/fog_pass.ini", "fog_type"), fogType);
        // The sky lies at the far plane and is fully fogged.
        const Pixel fogColour = fogged.sky;
        const float nearShare = 1.0f - static_cast<float>(distance(fogged.near, fogColour)) /
                                           static_cast<float>(distance(clear.near, fogColour));
        const float farShare = 1.0f - static_cast<float>(distance(fogged.far, fogColour)) /
                                          static_cast<float>(distance(clear.far, fogColour));
        EXPECT_GT(farShare, nearShare + 0.2f);
        EXPECT_LT(nearShare, 0.3f);
        farPixels.push_back(fogged.far);
    }
    // Three distinct fogs.
    EXPECT_GT(distance(farPixels[0], farPixels[1]), 6);
    EXPECT_GT(distance(farPixels[1], farPixels[2]), 6);
    EXPECT_GT(distance(farPixels[0], farPixels[2]), 6);
}

TEST_F(DeferredPostProcessTest, DepthOfFieldBlursBeyondTheFarBlurDistanceAndKeepsTheFocusSharp) {
    window.width = 256;
    window.height = 256;
    settings().focusNear = 0.5f;
    settings().blurNear = 0.1f;
    settings().focusFar = 8.0f;
    settings().blurFar = 12.0f;
    // Seen from 20 units up: a flat slab on the ground (out of focus) and a tall box whose top is 6 units away.
    scene.addSceneObject(boxMesh(), white, glm::vec3(-5.0f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(6.0f, 0.2f, 6.0f));
    scene.addSceneObject(boxMesh(), white, glm::vec3(5.0f, 7.0f, 0.0f), glm::vec3(0.0f), glm::vec3(2.0f, 14.0f, 2.0f));
    const glm::vec3 insideFarEdge(-2.15f, 0.1f, 0.0f);
    const glm::vec3 insideNearEdge(4.1f, 14.0f, 0.0f);

    drawFrame();
    const Pixel farSharp = readWorld(insideFarEdge);
    const Pixel nearSharp = readWorld(insideNearEdge);
    settings().depthOfField = true;
    drawFrame();
    EXPECT_FLOAT_EQ(uniformFloat("data/shader/post/gauss_blur_vertical_pass.ini", "blur_strength"), 3.0f);
    EXPECT_FLOAT_EQ(uniformFloat("data/shader/post/gauss_blur_horizontal_pass.ini", "blur_strength"), 3.0f);
    const Pixel farBlurred = readWorld(insideFarEdge);
    const Pixel nearInFocus = readWorld(insideNearEdge);
    // The blur of the slab's white middle stays white: the blurred image is read where it was made.
    const Pixel farMiddle = readWorld(glm::vec3(-5.0f, 0.1f, 0.0f));

    EXPECT_EQ(farSharp.luminance(), 255);
    EXPECT_LT(farBlurred.luminance(), 235);
    EXPECT_GT(farMiddle.luminance(), 245);
    EXPECT_EQ(distance(nearSharp, nearInFocus), 0);
}

// A white box standing on a black ground, seen from straight above down its axis: only its top shows, at a chosen
// distance from the camera, against the ground 20 units away. Depth of field blurs by the distances each test sets.
class DeferredDepthOfFieldTest : public DeferredPostProcessTest {
protected:
    void SetUp() override {
        DeferredPostProcessTest::SetUp();
        window.width = 256;
        window.height = 256;
        addGround(resourceManager.createMaterial(resourceManager.createImage({0, 0, 0}, 1, 1, EColorFormat::RGB), -1,
                                                 -1, -1, -1, -1));
    }

    void addBoxWithTopAt(float height, float width) {
        scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f, height / 2.0f, 0.0f), glm::vec3(0.0f),
                             glm::vec3(width, height, width));
    }

    void setDistances(float blurNear, float focusNear, float focusFar, float blurFar) {
        settings().blurNear = blurNear;
        settings().focusNear = focusNear;
        settings().focusFar = focusFar;
        settings().blurFar = blurFar;
    }

    // Luminances of the middle row from the centre to the right, sharp and with depth of field, and the first
    // column of the ground in the sharp image.
    struct Edge {
        std::vector<int> sharp;
        std::vector<int> blurred;
        std::size_t silhouette = 0;

        // Well inside the row, with room on both sides for the pixels the tests read.
        bool silhouetteInView() const { return silhouette > 20 && silhouette < 100; }
    };

    Edge drawEdge() {
        Edge edge;
        for (const bool depthOfField : {false, true}) {
            settings().depthOfField = depthOfField;
            drawFrame();
            const std::vector<Pixel> row = readRow(128);
            std::vector<int>& luminances = depthOfField ? edge.blurred : edge.sharp;
            for (std::size_t x = 128; x < row.size(); ++x) {
                luminances.push_back(row[x].luminance());
            }
        }
        while (edge.silhouette < edge.sharp.size() && edge.sharp[edge.silhouette] > 127) {
            ++edge.silhouette;
        }
        return edge;
    }
};

TEST_F(DeferredDepthOfFieldTest, AnInFocusObjectDoesNotHaloIntoTheBlurredBackgroundBehindIt) {
    // The top 10 units away lies in focus; the ground 20 units away is fully blurred.
    addBoxWithTopAt(10.0f, 4.0f);
    setDistances(1.0f, 5.0f, 12.0f, 16.0f);
    const Edge edge = drawEdge();
    ASSERT_TRUE(edge.silhouetteInView()) << "silhouette at " << edge.silhouette;
    // The top stays sharp up to its edge, and the ground next to it stays black.
    EXPECT_EQ(edge.blurred[edge.silhouette - 1], 255);
    for (std::size_t x = edge.silhouette; x < edge.silhouette + 6; ++x) {
        EXPECT_LE(edge.blurred[x], 12) << "ground " << x - edge.silhouette << " pixels outside the top";
    }
}

TEST_F(DeferredDepthOfFieldTest, ABlurredObjectInFrontSpreadsOverTheSharpBackgroundAroundIt) {
    // The top 3 units away is fully blurred in front of the focus; the ground 20 units away is in focus.
    addBoxWithTopAt(17.0f, 1.0f);
    setDistances(5.0f, 15.0f, 30.0f, 40.0f);
    const Edge edge = drawEdge();
    ASSERT_TRUE(edge.silhouetteInView()) << "silhouette at " << edge.silhouette;
    // The top reaches over the ground beyond its silhouette, fading away from it.
    EXPECT_GT(edge.blurred[edge.silhouette], 60);
    for (std::size_t x = edge.silhouette; x < edge.silhouette + 3; ++x) {
        EXPECT_GT(edge.blurred[x + 1], 0) << x - edge.silhouette + 1 << " pixels outside the top";
        EXPECT_LT(edge.blurred[x + 1], edge.blurred[x]) << x - edge.silhouette + 1 << " pixels outside the top";
    }
    // Far from the top the ground stays sharp and black.
    EXPECT_EQ(edge.blurred[edge.silhouette + 20], 0);
}

TEST_F(DeferredPostProcessTest, DisplayModesShowTheBuffers) {
    addGround(white);
    scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f), glm::vec3(4.0f));
    scene.setAmbientLight(glm::vec3(0.2f, 0.4f, 0.6f), 1.0f);
    const glm::vec3 boxTop(0.0f, 4.0f, 0.0f);
    const glm::vec3 ground(6.0f, 0.0f, 6.0f);

    settings().displayMode = EDisplayMode::DiffuseGlow;
    drawFrame();
    EXPECT_EQ(readWorld(ground).luminance(), 255);

    settings().displayMode = EDisplayMode::NormalSpecular;
    drawFrame();
    const Pixel upNormal = readWorld(ground);
    EXPECT_NEAR(upNormal.r, 128, 1);
    EXPECT_NEAR(upNormal.g, 255, 1);
    EXPECT_NEAR(upNormal.b, 128, 1);

    // The light buffer as the screen shows light: exposed, tone-mapped and encoded, as the final image of white.
    settings().displayMode = EDisplayMode::Light;
    drawFrame();
    const Pixel light = readWorld(ground);
    EXPECT_LE(distance(light, deferred_testing::displayed(glm::vec3(0.2f, 0.4f, 0.6f))), 3)
        << light.r << ", " << light.g << ", " << light.b;

    settings().displayMode = EDisplayMode::Depth;
    drawFrame();
    EXPECT_LT(readWorld(boxTop).luminance(), readWorld(ground).luminance());

    settings().displayMode = EDisplayMode::Final;
    drawFrame();
    const Pixel final = readWorld(ground);
    settings().displayMode = static_cast<EDisplayMode>(9);
    drawFrame();
    EXPECT_EQ(distance(readWorld(ground), final), 0);
    // White lit by the ambient light alone: the light buffer's linear light, tone-mapped and encoded.
    EXPECT_LE(distance(final, deferred_testing::displayed(glm::vec3(0.2f, 0.4f, 0.6f))), 3)
        << final.r << ", " << final.g << ", " << final.b;
}

TEST_F(DeferredPostProcessTest, TheLightBufferShowsLightAboveOneWithoutClipping) {
    addGround(white);
    scene.setAmbientLight(glm::vec3(1.0f, 2.0f, 3.0f), 1.0f);
    settings().displayMode = EDisplayMode::Light;
    drawFrame();
    const Pixel light = readWorld(glm::vec3(6.0f, 0.0f, 6.0f));
    EXPECT_LT(light.r, light.g);
    EXPECT_LT(light.g, light.b);
    EXPECT_LT(light.b, 255);
}

TEST_F(DeferredPostProcessTest, DepthVisualizationAlwaysReceivesTheFixedPlanes) {
    camera =
        std::make_unique<StaticCamera>(glm::mat4(1.0f), glm::perspective(1.0f, 1.0f, 2.0f, 30.0f), glm::vec3(0.0f));
    camera->getRenderSettings() = plainSettings();
    settings().displayMode = EDisplayMode::Depth;
    drawFrame();
    EXPECT_FLOAT_EQ(uniformFloat("data/shader/debug/visualize_depth_buffer_pass.ini", "camera_z_near"), 0.01f);
    EXPECT_FLOAT_EQ(uniformFloat("data/shader/debug/visualize_depth_buffer_pass.ini", "camera_z_far"), 1000.0f);
}

} // namespace
