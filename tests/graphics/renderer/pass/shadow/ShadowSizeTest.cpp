#include "graphics/renderer/DeferredRendererFixture.h"

#include "graphics/renderer/pass/shadow/CShadowCubePass.h"
#include "support/GLCallCounter.h"

#include <vector>

namespace {

using deferred_testing::DeferredRendererTest;
using deferred_testing::Pixel;
using testing_support::ScopedGLCallCounter;

constexpr std::uint64_t kMegabyte = 1024 * 1024;

std::uint64_t cubeBytes(std::uint64_t side) {
    return CShadowCubePass::kBytesPerTexel * side * side;
}

// A white ground and a 2 x 1 x 2 box floating one unit above it, seen from 20 units above in a 128-pixel window.
class ShadowSizeTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        addWhiteBoxOnWhiteGround(glm::vec3(0.0f, 1.5f, 0.0f), glm::vec3(2.0f, 1.0f, 2.0f));
        scene.setAmbientLight(glm::vec3(1.0f), 0.1f);
    }
};

// A light of radius 7 seen from 17 units spans about 45 pixels of the window's 128 from its centre: its faces shrink
// to the smallest side, a sixteenth of the bytes, and its shadow falls where the largest faces put it.
TEST_F(ShadowSizeTest, ALightWithSmallerCubeFacesCastsItsShadowWhereTheLargestFacesPutIt) {
    scene.addPointLight(glm::vec3(-2.0f, 3.0f, 0.0f), 7.0f, glm::vec3(1.0f), 1.0f, true);
    std::vector<Pixel> rows[2];
    for (const bool sized : {false, true}) {
        SCOPED_TRACE(sized ? "sized by importance" : "all of the largest side");
        renderer->setShadowSizesByImportance(sized);
        drawFrame();
        EXPECT_EQ(renderer->getShadowStatistics().bytesUsed, cubeBytes(sized ? 256 : 1024));
        // The box's shadow on the ground beyond it, away from the light; the ground behind the light is lit.
        const int shadowed = readWorld(glm::vec3(1.8f, 0.0f, 0.0f)).luminance();
        EXPECT_LT(shadowed, 95); // the ambient light alone shows as 85
        EXPECT_GT(readWorld(glm::vec3(-3.5f, 0.0f, 0.0f)).luminance(), shadowed + 80);
        rows[sized ? 1 : 0] = readRow(64);
    }
    // Along the row through the light and the shadow, the two differ at most at the shadow's edge.
    int differing = 0;
    for (std::size_t x = 0; x < rows[0].size(); ++x) {
        differing += std::abs(rows[0][x].luminance() - rows[1][x].luminance()) > 30 ? 1 : 0;
    }
    EXPECT_LE(differing, 2);
}

// The camera moves back and forth across the distance where the light's wanted side changes from 256 to 512: the
// light keeps its side, so its shadow is drawn once and then reused.
TEST_F(ShadowSizeTest, ACameraWaveringAtASideBoundaryKeepsTheLightsCubeAndItsShadow) {
    scene.addPointLight(glm::vec3(-2.0f, 3.0f, 0.0f), 7.0f, glm::vec3(1.0f), 1.0f, true);
    for (int frame = 0; frame < 6; ++frame) {
        lookFromAbove(frame % 2 == 0 ? 9.3f : 8.2f);
        drawFrame();
    }
    EXPECT_EQ(renderer->getShadowStatistics().bytesUsed, cubeBytes(256));
    EXPECT_EQ(renderer->getShadowStatistics().drawn, 1u);
    EXPECT_EQ(renderer->getShadowStatistics().reused, 5u);
}

// With a budget of one cube of 1024² faces, a light whose faces shrink to 256² needs the bytes of its old cube:
// that cube is deleted before the new one is made, and the shadow is drawn into the new one.
TEST_F(ShadowSizeTest, ACubeWhoseSideChangedIsReleasedAndDrawnAgain) {
    renderer->setShadowBudget(CDeferredRenderer::kMinShadowBudgetBytes);
    scene.addPointLight(glm::vec3(-2.0f, 3.0f, 0.0f), 7.0f, glm::vec3(1.0f), 1.0f, true);
    lookFromAbove(5.0f);
    drawFrame();
    EXPECT_EQ(renderer->getShadowStatistics().bytesUsed, cubeBytes(1024));
    lookFromAbove(20.0f);
    {
        const ScopedGLCallCounter<epoxy_glDeleteTextures> deleted("glDeleteTextures");
        drawFrame();
        EXPECT_EQ(deleted.count(), 1);
    }
    EXPECT_EQ(renderer->getShadowStatistics().bytesUsed, cubeBytes(256));
    EXPECT_EQ(renderer->getShadowStatistics().drawn, 2u);
    EXPECT_LT(readWorld(glm::vec3(1.8f, 0.0f, 0.0f)).luminance(), 95);
}

// The Warning about lights without a shadow comes once, and again only when their number changes.
TEST_F(ShadowSizeTest, TheWarningAboutLightsWithoutAShadowComesOncePerChange) {
    for (int light = 0; light < 20; ++light) {
        scene.addPointLight(
            glm::vec3(static_cast<float>(light % 5 - 2) * 2.0f, 2.5f, static_cast<float>(light / 5 - 2) * 2.0f), 1.5f,
            glm::vec3(1.0f), 1.0f, true);
    }
    renderer->setShadowSizesByImportance(false);
    drawFrame();
    drawFrame();
    renderer->setShadowSizesByImportance(true);
    drawFrame();
    renderer->setShadowSizesByImportance(false);
    renderer->setShadowBudget(CDeferredRenderer::kMinShadowBudgetBytes);
    drawFrame();
    const char* const function = "CDeferredRenderer::lightPass";
    EXPECT_EQ(countLogLines("Warning", function,
                            "4 lights in view go without a shadow: the shadow budget of 256 MB holds 16 shadow cubes "
                            "and 2 shadow maps."),
              1)
        << log.dump();
    EXPECT_EQ(countLogLines("Warning", function,
                            "19 lights in view go without a shadow: the shadow budget of 12 MB holds 1 shadow cubes "
                            "and 0 shadow maps."),
              1)
        << log.dump();
}

// Forty small lights seen from far above each want the smallest faces: at the default budget all of them get a
// shadow, where cubes of the largest side would leave 24 without; the smallest budget, one cube of the largest side,
// holds 16 of the smallest.
TEST_F(ShadowSizeTest, SmallerCubesLetMoreLightsHaveAShadowWithinTheBudget) {
    for (int light = 0; light < 40; ++light) {
        scene.addPointLight(
            glm::vec3(static_cast<float>(light % 8 - 4) * 2.0f, 2.5f, static_cast<float>(light / 8 - 2) * 2.0f), 1.5f,
            glm::vec3(1.0f), 1.0f, true);
    }
    const struct {
        bool sized;
        std::uint64_t budget;
        std::size_t shadowed;
    } cases[] = {
        {false, CDeferredRenderer::kDefaultShadowBudgetMegabytes * kMegabyte, 16},
        {true, CDeferredRenderer::kDefaultShadowBudgetMegabytes * kMegabyte, 40},
        {false, CDeferredRenderer::kMinShadowBudgetBytes, 1},
        {true, CDeferredRenderer::kMinShadowBudgetBytes, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sized ? "sized" : "largest") << ", budget " << c.budget);
        renderer->setShadowSizesByImportance(c.sized);
        renderer->setShadowBudget(c.budget);
        drawFrame();
        const CDeferredRenderer::SShadowStatistics& statistics = renderer->getShadowStatistics();
        EXPECT_EQ(statistics.slotsUsed, c.shadowed);
        EXPECT_EQ(statistics.lightsWithout, 40 - c.shadowed);
        EXPECT_EQ(statistics.bytesUsed, c.shadowed * cubeBytes(c.sized ? 256 : 1024));
        EXPECT_LE(statistics.bytesUsed, c.budget);
    }
}

} // namespace
