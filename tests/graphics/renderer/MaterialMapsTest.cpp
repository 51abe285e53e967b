#include "DeferredRendererFixture.h"

#include <algorithm>

namespace {

using deferred_testing::BothRenderersTest;
using deferred_testing::ERendererKind;
using deferred_testing::nameOf;
using deferred_testing::Pixel;

const ERendererKind kBothRenderers[] = {ERendererKind::Deferred, ERendererKind::Forward};

// A reddish slab seen from above, where the light comes from, or from below, where no light reaches. The deferred
// renderer gets a dim ambient light and a light straight down; the forward renderer lights from above on its own.
class MaterialMapsTest : public BothRenderersTest {
protected:
    void SetUp() override {
        BothRenderersTest::SetUp();
        diffuse = resourceManager.createImage({200, 60, 60}, 1, 1, EColorFormat::RGB);
    }

    // Only the lights, so that each case adds its own objects.
    void startScene() {
        CScene lightsOnly;
        std::swap(scene, lightsOnly);
        scene.setAmbientLight(glm::vec3(1.0f), 0.1f);
        scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 0.6f, true);
    }

    ResourceId reddish(ResourceId specular, ResourceId glow, ResourceId alpha) {
        return resourceManager.createMaterial(diffuse, -1, specular, glow, alpha, -1);
    }

    void lookFromBelow() { setCamera(glm::vec3(0.0f, -20.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f)); }

    struct SImageSummary {
        int brightest = 0;
        Pixel centre{0, 0, 0};
    };

    // The slab fills the view from either side.
    SImageSummary drawSlab(ERendererKind kind, ResourceId material) {
        startScene();
        addGround(material);
        drawFrame(kind);
        SImageSummary summary;
        for (unsigned int y = 0; y < window.height; y += 4) {
            for (const Pixel& pixel : readRow(static_cast<int>(y))) {
                summary.brightest = std::max(summary.brightest, pixel.luminance());
            }
        }
        summary.centre = readPixel(64, 64);
        return summary;
    }

    ResourceId diffuse = -1;
};

TEST_F(MaterialMapsTest, SpecularMapAddsAHighlightOnlyWhereLightFalls) {
    const ResourceId plain = reddish(-1, -1, -1);
    const ResourceId shiny = reddish(maskImage(255), -1, -1);
    for (ERendererKind kind : kBothRenderers) {
        SCOPED_TRACE(nameOf(kind));
        lookFromAbove();
        const SImageSummary plainLit = drawSlab(kind, plain);
        const SImageSummary shinyLit = drawSlab(kind, shiny);
        EXPECT_GT(shinyLit.brightest, plainLit.brightest + 30);

        lookFromBelow();
        const SImageSummary plainUnlit = drawSlab(kind, plain);
        const SImageSummary shinyUnlit = drawSlab(kind, shiny);
        EXPECT_NEAR(shinyUnlit.brightest, plainUnlit.brightest, 3);
    }
}

TEST_F(MaterialMapsTest, GlowMapShinesInTheMaterialColourWhereNoLightFalls) {
    const ResourceId plain = reddish(-1, -1, -1);
    const ResourceId glowing = reddish(-1, maskImage(255), -1);
    lookFromBelow();
    for (ERendererKind kind : kBothRenderers) {
        SCOPED_TRACE(nameOf(kind));
        const Pixel dark = drawSlab(kind, plain).centre;
        const Pixel glow = drawSlab(kind, glowing).centre;
        EXPECT_GT(glow.luminance(), dark.luminance() + 40);
        EXPECT_GT(glow.r, 2 * glow.g);
        EXPECT_GT(glow.r, 2 * glow.b);
    }
}

// A reddish box on a light ground, seen from straight above: the light falls along the view.
TEST_F(MaterialMapsTest, AlphaMapCutsTheSurfaceAndItsShadowAway) {
    const ResourceId ground = resourceManager.createMaterial(
        resourceManager.createImage({230, 230, 230}, 1, 1, EColorFormat::RGB), -1, -1, -1, -1, -1);
    const ResourceId opaque = reddish(-1, -1, maskImage(255));
    const ResourceId cutOut = reddish(-1, -1, maskImage(0));
    for (ERendererKind kind : kBothRenderers) {
        SCOPED_TRACE(nameOf(kind));
        for (ResourceId box : {opaque, cutOut}) {
            startScene();
            addGround(ground);
            scene.addSceneObject(boxMesh(), box, glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f), glm::vec3(4.0f));
            drawFrame(kind);
            const Pixel centre = readPixel(64, 64);
            const Pixel besideTheBox = readWorld(glm::vec3(6.0f, 0.0f, 6.0f));
            if (box == opaque) {
                EXPECT_GT(centre.r, 2 * centre.g) << "opaque box";
            } else {
                // The ground shows through, lit as brightly as beside the box: no shadow either.
                EXPECT_NEAR(centre.r, centre.g, 4) << "cut-out box";
                EXPECT_NEAR(centre.luminance(), besideTheBox.luminance(), 6) << "cut-out box";
            }
        }
    }
}

} // namespace
