#include "graphics/renderer/DeferredRendererFixture.h"

#include "support/GLCallCounter.h"

namespace {

using deferred_testing::DeferredRendererTest;
using deferred_testing::Pixel;
using testing_support::ScopedGLCallCounter;

// A 2 x 1 x 2 box floating one unit above the white ground, seen from above, under one light.
class ShadowReuseTest : public DeferredRendererTest {
protected:
    void SetUp() override {
        DeferredRendererTest::SetUp();
        ASSERT_TRUE(createRenderer());
        white = whiteMaterial();
        addGround(white);
        box = scene.addSceneObject(boxMesh(), white, glm::vec3(0.0f, 1.5f, 0.0f), glm::vec3(0.0f),
                                   glm::vec3(2.0f, 1.0f, 2.0f));
        scene.setAmbientLight(glm::vec3(1.0f), 0.1f);
    }

    void moveBox(const glm::vec3& position) {
        scene.setSceneObject(box, boxMeshId(), white, position, glm::vec3(0.0f), glm::vec3(2.0f, 1.0f, 2.0f));
    }

    ResourceId boxMeshId() const {
        ResourceId mesh = -1;
        ResourceId material = -1;
        glm::vec3 position(0.0f);
        glm::vec3 rotation(0.0f);
        glm::vec3 scale(0.0f);
        scene.getSceneObject(box, mesh, material, position, rotation, scale);
        return mesh;
    }

    // Draws with the box where it shadows the ground at shadowed, then with the box moved aside.
    void expectShadowToFollowTheBox(const glm::vec3& shadowed) {
        drawFrame();
        const int shadowedBefore = readWorld(shadowed).luminance();
        const glm::vec3 aside(0.0f, 0.0f, -4.0f);
        moveBox(glm::vec3(0.0f, 1.5f, 0.0f) + aside);
        drawFrame();
        // The ambient light alone shows as 85 after tone mapping and sRGB encoding.
        EXPECT_LT(shadowedBefore, 95);
        const int litAfter = readWorld(shadowed).luminance();
        EXPECT_GT(litAfter, shadowedBefore + 50) << "the old shadow stayed";
        EXPECT_LT(readWorld(shadowed + aside).luminance(), litAfter - 40) << "no shadow at the new place";
    }

    int drawsOfOneFrame() {
        const ScopedGLCallCounter<epoxy_glDrawElements> elements("glDrawElements");
        const ScopedGLCallCounter<epoxy_glDrawArrays> arrays("glDrawArrays");
        drawFrame();
        return elements.count() + arrays.count();
    }

    ResourceId white = -1;
    std::int64_t box = -1;
};

TEST_F(ShadowReuseTest, AMovedCasterMovesItsDirectionalShadow) {
    scene.addDirectionalLight(glm::vec3(1.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, true);
    expectShadowToFollowTheBox(glm::vec3(2.2f, 0.0f, 0.0f));
}

TEST_F(ShadowReuseTest, AMovedCasterMovesItsPointLightShadow) {
    scene.addPointLight(glm::vec3(-3.0f, 4.0f, 0.0f), 15.0f, glm::vec3(1.0f), 1.0f, true);
    expectShadowToFollowTheBox(glm::vec3(1.8f, 0.0f, 0.0f));
}

TEST_F(ShadowReuseTest, AMovedPointLightMovesTheShadow) {
    scene.addPointLight(glm::vec3(-3.0f, 4.0f, 0.0f), 15.0f, glm::vec3(1.0f), 1.0f, true);
    drawFrame();
    const int shadowedBefore = readWorld(glm::vec3(1.8f, 0.0f, 0.0f)).luminance();
    EXPECT_LT(shadowedBefore, 95); // the ambient light alone shows as 85
    // Mirrored to the other side, the shadow falls at x = -1.8.
    scene.setPointLight(0, glm::vec3(3.0f, 4.0f, 0.0f), 15.0f, glm::vec3(1.0f), 1.0f, true);
    drawFrame();
    const int shadowedAfter = readWorld(glm::vec3(-1.8f, 0.0f, 0.0f)).luminance();
    EXPECT_LT(shadowedAfter, 95);
    EXPECT_GT(readWorld(glm::vec3(1.8f, 0.0f, 0.0f)).luminance(), shadowedAfter + 40);
}

TEST_F(ShadowReuseTest, EachPointLightKeepsItsOwnCube) {
    scene.addPointLight(glm::vec3(-3.0f, 4.0f, 0.0f), 15.0f, glm::vec3(1.0f, 0.0f, 0.0f), 1.0f, true);
    scene.addPointLight(glm::vec3(0.0f, 4.0f, 3.0f), 15.0f, glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, true);
    drawFrame();
    // The box shadows the red light towards +x and the blue light towards -z; each light sees the other's shadow
    // lit.
    const Pixel redShadow = readWorld(glm::vec3(1.8f, 0.0f, 0.0f));
    const Pixel blueShadow = readWorld(glm::vec3(0.0f, 0.0f, -1.8f));
    EXPECT_LT(redShadow.r, blueShadow.r - 40);
    EXPECT_LT(blueShadow.b, redShadow.b - 40);
    const std::vector<Pixel> drawn = readRow(64);
    const std::vector<Pixel> drawnLower = readRow(40);
    drawFrame();
    EXPECT_EQ(renderer->getShadowStatistics().reused, 2u);
    const std::vector<Pixel> reused = readRow(64);
    const std::vector<Pixel> reusedLower = readRow(40);
    for (std::size_t x = 0; x < drawn.size(); ++x) {
        EXPECT_EQ(drawn[x].r, reused[x].r) << "x " << x;
        EXPECT_EQ(drawn[x].b, reused[x].b) << "x " << x;
        EXPECT_EQ(drawnLower[x].r, reusedLower[x].r) << "x " << x;
        EXPECT_EQ(drawnLower[x].b, reusedLower[x].b) << "x " << x;
    }
}

TEST_F(ShadowReuseTest, EachDirectionalLightIsShadowedByItsOwnMap) {
    // Off the centre, so that the two lights' views, a quarter turn apart, do not see the same picture.
    const glm::vec3 place(1.5f, 1.5f, 0.5f);
    moveBox(place);
    scene.addDirectionalLight(glm::vec3(1.0f, -1.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 1.0f, true);
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, -1.0f), glm::vec3(0.0f, 0.0f, 1.0f), 1.0f, true);
    drawFrame();
    const Pixel redShadow = readWorld(glm::vec3(place.x + 2.2f, 0.0f, place.z));
    const Pixel blueShadow = readWorld(glm::vec3(place.x, 0.0f, place.z - 2.2f));
    EXPECT_LT(redShadow.r, blueShadow.r - 40);
    EXPECT_LT(blueShadow.b, redShadow.b - 40);
}

TEST_F(ShadowReuseTest, CubeFacesDrawOnlyTheCastersTheySeeWithinTheRadius) {
    // The ground reaches every face; the box lies only in the +x face; a third box lies beyond the radius, though
    // within the faces' far plane.
    scene.addSceneObject(boxMesh(), white, glm::vec3(12.0f, 1.0f, 0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    moveBox(glm::vec3(6.0f, 1.0f, 0.0f));
    scene.addPointLight(glm::vec3(0.0f, 1.0f, 0.0f), 10.0f, glm::vec3(1.0f), 1.0f, true);
    drawFrame();
    const int reusingFrame = drawsOfOneFrame();
    scene.setPointLight(0, glm::vec3(0.0f, 1.1f, 0.0f), 10.0f, glm::vec3(1.0f), 1.0f, true);
    const int drawingFrame = drawsOfOneFrame();
    EXPECT_EQ(drawingFrame - reusingFrame, 6 + 1);
}

// Each face of a cube keeps its own drawing: a caster that moves within one face draws that face again (the ground
// and the box), and a face that no pixel in view can read is not drawn at all, so a caster moving there draws
// nothing. The view looks down from 12 units over the origin with 60 degrees: it ends about 7 units to the side.
TEST_F(ShadowReuseTest, CubeFacesAreDrawnOnTheirOwnAndOnlyWhereTheViewReadsThem) {
    struct Case {
        const char* name;
        glm::vec3 light;
        glm::vec3 boxFrom;
        glm::vec3 boxTo;
        int draws;
    };
    lookFromAbove(12.0f);
    scene.addPointLight(glm::vec3(0.0f), 8.0f, glm::vec3(1.0f), 1.0f, true);
    for (const Case& c :
         {Case{"in the +x face, in view", {0.0f, 1.0f, 0.0f}, {6.0f, 1.0f, 0.0f}, {6.0f, 1.0f, 0.5f}, 2},
          Case{"in the -x face, out of view", {-10.0f, 1.0f, 0.0f}, {-17.0f, 1.0f, 0.0f}, {-17.0f, 1.0f, 0.5f}, 0}}) {
        SCOPED_TRACE(c.name);
        scene.setPointLight(0, c.light, 8.0f, glm::vec3(1.0f), 1.0f, true);
        moveBox(c.boxFrom);
        drawFrame();
        const int reusingFrame = drawsOfOneFrame();
        moveBox(c.boxTo);
        EXPECT_EQ(drawsOfOneFrame() - reusingFrame, c.draws);
    }
}

} // namespace
