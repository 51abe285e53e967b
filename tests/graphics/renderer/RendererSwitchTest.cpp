#include "DeferredRendererFixture.h"

#include "graphics/renderer/CForwardRenderer.h"

namespace {

using deferred_testing::DeferredRendererTest;
using deferred_testing::Pixel;

// Both renderers over one set of resources, as the application holds them, drawn one after the other.
class RendererSwitchTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        forward.reset(CForwardRenderer::create(&resourceManager));
        ASSERT_NE(forward, nullptr);
    }

    Pixel drawForward() {
        forward->draw(scene, *camera, window, *graphicsResourceManager);
        return readPixel(10, 10);
    }

    std::unique_ptr<CForwardRenderer> forward;
};

void expectSamePixel(const Pixel& before, const Pixel& after) {
    EXPECT_EQ(before.r, after.r);
    EXPECT_EQ(before.g, after.g);
    EXPECT_EQ(before.b, after.b);
}

TEST_F(RendererSwitchTest, ForwardBackgroundIsItsGreyBeforeAndAfterDeferredFrames) {
    // A coloured ambient light and a point light: the deferred passes clear with colours of their own.
    scene.setAmbientLight(glm::vec3(0.5f, 0.25f, 1.0f), 0.4f);
    scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), 8.0f, glm::vec3(1.0f), 1.0f, true);
    const Pixel before = drawForward();
    EXPECT_NEAR(before.r, 153, 1);
    EXPECT_NEAR(before.g, 153, 1);
    EXPECT_NEAR(before.b, 153, 1);

    drawFrame();
    expectSamePixel(before, drawForward());
}

} // namespace
