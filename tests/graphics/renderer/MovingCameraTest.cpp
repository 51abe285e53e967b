#include "DeferredRendererFixture.h"

#include "camera/ICamera.h"

namespace {

using deferred_testing::BothRenderersTest;
using deferred_testing::ERendererKind;
using deferred_testing::nameOf;
using deferred_testing::Pixel;

// One camera object that moves, as the application's camera does between frames.
class MovingCamera : public ICamera {
public:
    // Straight down from 20 units above the ground point (x, 0, 0), -z to the top of the image.
    void lookDownAt(float x) {
        position = glm::vec3(x, 20.0f, 0.0f);
        view = glm::lookAt(position, glm::vec3(x, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    }

    const glm::mat4& getView() const override { return view; }
    const glm::mat4& getProjection() const override { return projection; }
    glm::vec3 getPosition() const override { return position; }

private:
    glm::vec3 position{0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.01f, 1000.0f);
};

// A red box on a white ground and a small point light beside it, seen by a camera that moves every frame.
class MovingCameraTest : public BothRenderersTest {
protected:
    void SetUp() override {
        BothRenderersTest::SetUp();
        addGround(whiteMaterial());
        const ResourceId red = resourceManager.createImage({255, 0, 0}, 1, 1, EColorFormat::RGB);
        scene.addSceneObject(boxMesh(), resourceManager.createMaterial(red, -1, -1, -1, -1, -1),
                             glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f), glm::vec3(2.0f));
        scene.setAmbientLight(glm::vec3(1.0f), 0.3f);
        scene.addPointLight(kLightPosition, 3.0f, glm::vec3(1.0f), 1.0f, true);
        moving.getRenderSettings() = plainSettings();
    }

    static constexpr glm::vec3 kLightPosition{4.0f, 1.0f, 4.0f};
    MovingCamera moving;
};

TEST_F(MovingCameraTest, EveryFrameShowsTheSceneFromWhereTheCameraIsNow) {
    for (ERendererKind kind : {ERendererKind::Deferred, ERendererKind::Forward}) {
        SCOPED_TRACE(nameOf(kind));
        int frame = 0;
        for (float x : {-4.0f, 0.0f, 4.0f}) {
            SCOPED_TRACE("frame " + std::to_string(++frame));
            moving.lookDownAt(x);
            drawFrame(kind, moving);
            const Pixel boxTop = readWorld(glm::vec3(0.0f, 2.0f, 0.0f), moving);
            const Pixel ground = readWorld(glm::vec3(-2.0f, 0.0f, -2.0f), moving);
            EXPECT_GT(boxTop.r, 2 * boxTop.g + 20);
            EXPECT_LT(std::abs(ground.r - ground.g), 10);
            if (kind == ERendererKind::Deferred) {
                // Light is placed in the world through the camera's inverse matrices of this frame.
                const Pixel underTheLight = readWorld(glm::vec3(kLightPosition.x, 0.0f, kLightPosition.z), moving);
                EXPECT_GT(underTheLight.luminance(), ground.luminance() + 30);
            }
        }
    }
}

} // namespace
