/*
 * Draws one scene by turns with the deferred and the forward renderer in the same GL context and
 * compares the pixels read back, so that a frame which depends on state left by the other
 * renderer, or by foreign GL calls, shows up as a difference. One test looks at a single
 * background pixel, the others at whole images, byte for byte. The references are frames drawn
 * earlier in the same test, not stored pictures. Every read has to follow its own draw directly,
 * because glReadPixels takes whatever the bound framebuffer holds at that moment.
 */
#include "DeferredRendererFixture.h"

#include "graphics/renderer/CForwardRenderer.h"

#include <cstdint>
#include <vector>

namespace {

using deferred_testing::BothRenderersTest;
using deferred_testing::Pixel;

// Both renderers over one set of resources, as the application holds them, drawn one after the other.
class RendererSwitchTest : public BothRenderersTest {
protected:
    Pixel drawForward() {
        forward->draw(scene, *camera, window, *graphicsResourceManager);
        return readPixel(10, 10);
    }
};

// The comparison is exact: a value one step off fails here, although the check against the
// expected grey allows it. EXPECT rather than ASSERT lets a failure report all three channels.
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
    // The test adds no objects, so this pixel shows the background. A channel of 0.6 becomes 0.6 *
    // 255 = 153 in eight bits, and the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(before.r, 153, 1);
    EXPECT_NEAR(before.g, 153, 1);
    EXPECT_NEAR(before.b, 153, 1);

    drawFrame();
    expectSamePixel(before, drawForward());
}

} // namespace

namespace {

// The window image (128 x 128) of the last frame.
std::vector<std::uint8_t> readImage(unsigned int width, unsigned int height) {
    // The cast makes the whole product a std::size_t. Four bytes per pixel give 128 * 128 * 4 =
    // 65536 bytes, and rows of width * 4 bytes need no padding under GL's default pack alignment
    // of 4.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    return rgba;
}

// A lit scene with objects in front of each other, so that depth, culling and blending all show in the image.
class RendererStateTest : public RendererSwitchTest {
protected:
    void SetUp() override {
        // This override replaces the inherited set-up, so it has to call it, and does so before
        // using the scene, the camera and the resource helpers.
        RendererSwitchTest::SetUp();
        const ResourceId white = whiteMaterial();
        addGround(white);
        scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.6f, 0.0f),
                             glm::vec3(2.0f));
        scene.addSceneObject(boxMesh(), white, glm::vec3(-3.0f, 0.5f, 2.0f), glm::vec3(0.0f), glm::vec3(1.0f));
        scene.setAmbientLight(glm::vec3(0.6f, 0.5f, 1.0f), 0.2f);
        scene.addPointLight(glm::vec3(2.0f, 3.0f, 1.0f), 10.0f, glm::vec3(1.0f, 0.8f, 0.6f), 1.0f, true);
        scene.addDirectionalLight(glm::vec3(0.5f, -1.0f, 0.2f), glm::vec3(1.0f), 0.6f, true);
        setCamera(glm::vec3(6.0f, 8.0f, 9.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }

    std::vector<std::uint8_t> deferredImage() {
        drawFrame();
        return readImage(window.width, window.height);
    }

    std::vector<std::uint8_t> forwardImage() {
        forward->draw(scene, *camera, window, *graphicsResourceManager);
        return readImage(window.width, window.height);
    }
};

TEST_F(RendererStateTest, EachRendererDrawsTheSameImageWhicheverRanBefore) {
    const std::vector<std::uint8_t> deferredFirst = deferredImage();
    const std::vector<std::uint8_t> forwardAfterDeferred = forwardImage();
    const std::vector<std::uint8_t> deferredAfterForward = deferredImage();
    const std::vector<std::uint8_t> forwardAfterItself = forwardImage();
    // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of two large
    // vectors.
    EXPECT_TRUE(deferredFirst == deferredAfterForward);
    EXPECT_TRUE(forwardAfterDeferred == forwardAfterItself);
    // Guards the two checks above: if both renderers produced the same blank image, those would
    // pass and only this one would fail.
    EXPECT_FALSE(deferredFirst == forwardAfterDeferred) << "the two renderers should draw differently";
}

TEST_F(RendererStateTest, FrameDoesNotDependOnStateLeftByOtherCode) {
    // Both references must be drawn before the first disturbance, as each later frame is measured
    // against them.
    const std::vector<std::uint8_t> deferredReference = deferredImage();
    const std::vector<std::uint8_t> forwardReference = forwardImage();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*disturb)();
    };
    // Some of these settings reach further than drawing: glClear obeys the depth mask, so with
    // depth writes off a renderer that did not set the mask before clearing would keep the depth
    // of the frame before.
    const Case cases[] = {
        {"depth test off", [] { glDisable(GL_DEPTH_TEST); }},
        {"depth writes off", [] { glDepthMask(GL_FALSE); }},
        {"depth function GL_GREATER", [] { glDepthFunc(GL_GREATER); }},
        {"front faces culled",
         [] {
             glEnable(GL_CULL_FACE);
             glCullFace(GL_FRONT);
         }},
        {"clockwise front faces", [] { glFrontFace(GL_CW); }},
        {"additive blending",
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_ONE, GL_ONE);
         }},
        {"red clear colour", [] { glClearColor(1.0f, 0.0f, 0.0f, 1.0f); }},
        {"tiny viewport", [] { glViewport(0, 0, 3, 3); }},
    };
    for (const Case& disturbance : cases) {
        disturbance.disturb();
        EXPECT_TRUE(deferredImage() == deferredReference) << "deferred frame after " << disturbance.name;
        // Disturbed a second time because the deferred frame may have set the same state itself,
        // which would leave the forward frame nothing to cope with.
        disturbance.disturb();
        EXPECT_TRUE(forwardImage() == forwardReference) << "forward frame after " << disturbance.name;
        // Back to GL's defaults for the next case.
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glDisable(GL_BLEND);
    }
}

} // namespace
