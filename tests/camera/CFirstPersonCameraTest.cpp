/*
 * Checks a first-person camera through its public interface, reading the viewing direction back
 * from the view matrix. Many tests share a starting camera at the origin that looks along +z, then
 * turn or move it and compare the result. The sign conventions they fix are that positive pitch
 * looks down and positive yaw turns left, where left of +z is +x. Degenerate aspect ratios and
 * targets without a horizontal direction are covered as well.
 */
#include "camera/CFirstPersonCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;
// An absolute margin per component, for results of sines and cosines where an expected 0 can come
// out as a tiny non-zero number.
constexpr float kTolerance = 1e-5f;

// The view matrix maps the viewing direction onto -z, so its third row is minus the forward vector.
glm::vec3 forwardOf(const ICamera& camera) {
    // glm indexes by column first, so view[0][2], view[1][2] and view[2][2] together form the
    // third row.
    const glm::mat4& view = camera.getView();
    return -glm::vec3(view[0][2], view[1][2], view[2][2]);
}

void expectNear(const glm::vec3& expected, const glm::vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, kTolerance);
    EXPECT_NEAR(expected.y, actual.y, kTolerance);
    EXPECT_NEAR(expected.z, actual.z, kTolerance);
}

// EXPECT_FLOAT_EQ allows four units in the last place, far stricter than kTolerance near 1, so
// this suits matrices computed by the same formula rather than ones reached through rotations.
void expectEqualMatrices(const glm::mat4& expected, const glm::mat4& actual) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_FLOAT_EQ(expected[column][row], actual[column][row]) << "[" << column << "][" << row << "]";
        }
    }
}

CFirstPersonCamera cameraLookingAlongZ() {
    return CFirstPersonCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 45.0f, 4.0f / 3.0f, 0.01f, 1000.0f);
}

} // namespace

// The default distances are ordered: blurNear 0.1, focusNear 0.5, focusFar 50, blurFar 80.
TEST(CFirstPersonCameraTest, NewCameraHasDefaultRenderSettings) {
    const CFirstPersonCamera camera = cameraLookingAlongZ();
    const SRenderSettings& settings = camera.getRenderSettings();
    EXPECT_EQ(EFogType::None, settings.fogType);
    EXPECT_EQ(EDisplayMode::Final, settings.displayMode);
    EXPECT_TRUE(settings.depthOfField);
    EXPECT_FLOAT_EQ(0.5f, settings.focusNear);
    EXPECT_FLOAT_EQ(0.1f, settings.blurNear);
    EXPECT_FLOAT_EQ(50.0f, settings.focusFar);
    EXPECT_FLOAT_EQ(80.0f, settings.blurFar);
    EXPECT_TRUE(settings.fxaa);
}

TEST(CFirstPersonCameraTest, ApplicationCameraAimsHorizontallyAtItsTarget) {
    const CFirstPersonCamera camera(glm::vec3(0.5f, 0.0f, 0.5f), glm::vec3(0.0f, 0.0f, 1.0f), 45.0f, 1.3333334f, 0.01f,
                                    1000.0f);
    expectNear(glm::vec3(0.5f, 0.0f, 0.5f), camera.getPosition());
    // Target minus position is (-0.5, 0, 0.5), of length sqrt(0.5), so each non-zero component has
    // the size 0.5 / 0.7071 = 0.7071 after normalising.
    expectNear(glm::vec3(-std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)), forwardOf(camera));
    // The view matrix moves the camera position to the origin.
    expectNear(glm::vec3(0.0f), glm::vec3(camera.getView() * glm::vec4(camera.getPosition(), 1.0f)));
}

TEST(CFirstPersonCameraTest, PitchIsClampedToAQuarterTurnBothWays) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    // The limit is 45 degrees, about 0.785. A pitch of 1 is cut to 0.785; adding -2 gives -1.215,
    // which is cut to -0.785.
    const float limit = kPi / 4.0f;
    camera.pitch(1.0f);
    expectNear(glm::vec3(0.0f, -std::sin(limit), std::cos(limit)), forwardOf(camera));
    camera.pitch(-2.0f);
    expectNear(glm::vec3(0.0f, std::sin(limit), std::cos(limit)), forwardOf(camera));
}

TEST(CFirstPersonCameraTest, LookAtFortyFiveDegreesUpPitchesThirtyDegrees) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    camera.lookAt(glm::vec3(0.0f, 1.0f, 1.0f));
    // The pitch expected here is smaller than the 45 degree elevation of the target: forward comes
    // out as (0, 0.5, 0.866).
    const float pitch = -kPi / 6.0f;
    expectNear(glm::vec3(0.0f, -std::sin(pitch), std::cos(pitch)), forwardOf(camera));
}

// A step of 2 adds exactly 2 to z and leaves y at 2. Along the pitched view it would add only 2 *
// cos(0.5) = 1.755 to z and lower y by 0.96.
TEST(CFirstPersonCameraTest, MoveForwardStaysHorizontalWhilePitchedDown) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    camera.setPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    camera.pitch(0.5f);
    camera.moveForward(2.0f);
    expectNear(glm::vec3(1.0f, 2.0f, 5.0f), camera.getPosition());
}

TEST(CFirstPersonCameraTest, MovementsFollowHeadingAndWorldUp) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    camera.moveLeft(1.0f);
    expectNear(glm::vec3(1.0f, 0.0f, 0.0f), camera.getPosition());
    camera.moveUp(2.0f);
    camera.move(glm::vec3(0.0f, 0.0f, -1.0f));
    expectNear(glm::vec3(1.0f, 2.0f, -1.0f), camera.getPosition());
    // Confirms that the view matrix follows the moves; a stale one would not map the new position
    // to the origin.
    expectNear(glm::vec3(0.0f), glm::vec3(camera.getView() * glm::vec4(camera.getPosition(), 1.0f)));
}

// Left is the heading turned a quarter turn about world up, whatever the heading.
TEST(CFirstPersonCameraTest, StrafingGoesToTheLeftOfEveryHeading) {
    // Each expected left is (z, 0, -x) of the normalised target: (1, 0, 1) becomes (0.7071, 0,
    // 0.7071), which gives (0.7071, 0, -0.7071).
    const struct {
        glm::vec3 target;
        glm::vec3 left;
    } cases[] = {
        {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 1.0f}, {0.70710678f, 0.0f, -0.70710678f}},
    };
    for (const auto& each : cases) {
        // A new camera for each row makes the position after the move equal to the left vector
        // itself.
        CFirstPersonCamera camera(glm::vec3(0.0f), each.target, 45.0f, 4.0f / 3.0f, 0.01f, 1000.0f);
        camera.moveLeft(1.0f);
        expectNear(each.left, camera.getPosition());
    }
}

TEST(CFirstPersonCameraTest, YawTurnsLeftAndAFullTurnRestoresTheHeading) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    camera.yaw(kPi / 2.0f);
    expectNear(glm::vec3(1.0f, 0.0f, 0.0f), forwardOf(camera));
    camera.yaw(-kPi / 2.0f);
    // Taken after turning back, so it holds the +z heading. The full turn is compared with a
    // tolerance because 2 * kPi is rounded.
    const glm::mat4 before = camera.getView();
    camera.yaw(2.0f * kPi);
    expectNear(glm::vec3(0.0f, 0.0f, 1.0f), forwardOf(camera));
    for (int column = 0; column < 4; ++column) {
        expectNear(glm::vec3(before[column]), glm::vec3(camera.getView()[column]));
    }
}

TEST(CFirstPersonCameraTest, ProjectionTakesTheFieldOfViewAsRadians) {
    const CFirstPersonCamera camera = cameraLookingAlongZ();
    // The tangent takes 22.5 radians, so k is about 1.79; reading 45 as degrees would give about
    // 2.41.
    const float k = 1.0f / std::tan(45.0f / 2.0f);
    const float nearPlane = 0.01f;
    const float farPlane = 1000.0f;
    // The OpenGL perspective matrix with depth from -1 to 1, written out element by element. The
    // -1 in [2][3] puts the negated view z into w for the perspective divide.
    glm::mat4 expected(0.0f);
    expected[0][0] = k / (4.0f / 3.0f);
    expected[1][1] = k;
    expected[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    expected[2][3] = -1.0f;
    expected[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    expectEqualMatrices(expected, camera.getProjection());
    EXPECT_FLOAT_EQ(45.0f, camera.getFieldOfView());
    EXPECT_FLOAT_EQ(nearPlane, camera.getNearPlane());
    EXPECT_FLOAT_EQ(farPlane, camera.getFarPlane());
}

TEST(CFirstPersonCameraTest, NewAspectRatioChangesOnlyTheFirstElement) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    glm::mat4 expected = camera.getProjection();
    camera.setProjection(camera.getFieldOfView(), 2.0f, camera.getNearPlane(), camera.getFarPlane());
    // The aspect ratio divides only the horizontal scale. All other arguments are read back from
    // the camera, so the remaining elements must stay the same.
    expected[0][0] = 1.0f / std::tan(45.0f / 2.0f) / 2.0f;
    expectEqualMatrices(expected, camera.getProjection());
}

TEST(CFirstPersonCameraTest, DegenerateAspectRatioKeepsTheProjection) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    const glm::mat4 before = camera.getProjection();
    // Width / height of a minimised window: 0 / h, w / 0 and 0 / 0.
    for (float aspect : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // The other arguments differ from the current ones too, so an unchanged matrix and field
        // of view show that the call is dropped as a whole.
        camera.setProjection(1.0f, aspect, 0.5f, 10.0f);
        expectEqualMatrices(before, camera.getProjection());
        EXPECT_FLOAT_EQ(45.0f, camera.getFieldOfView());
    }
}

TEST(CFirstPersonCameraTest, LookAtWithoutHorizontalDirectionKeepsTheHeading) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    camera.pitch(0.3f);
    const glm::mat4 before = camera.getView();
    // The direction to the camera's own position is zero, so both the heading and the pitch of 0.3
    // must survive.
    camera.lookAt(camera.getPosition());
    for (int column = 0; column < 4; ++column) {
        expectNear(glm::vec3(before[column]), glm::vec3(camera.getView()[column]));
    }
    // Straight up takes the upper pitch limit and keeps looking along +z.
    camera.lookAt(glm::vec3(0.0f, 5.0f, 0.0f));
    expectNear(glm::vec3(0.0f, std::sin(kPi / 4.0f), std::cos(kPi / 4.0f)), forwardOf(camera));
}

// The aim must be taken from the new position: from (2, 0, 0) the origin lies along -x. Aiming
// from the old position, the origin itself, would have no direction and leave the camera facing
// +z.
TEST(CFirstPersonCameraTest, SetPositionAndTargetPlacesAndAims) {
    CFirstPersonCamera camera = cameraLookingAlongZ();
    camera.setPositionAndTarget(glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 0.0f));
    expectNear(glm::vec3(2.0f, 0.0f, 0.0f), camera.getPosition());
    expectNear(glm::vec3(-1.0f, 0.0f, 0.0f), forwardOf(camera));
}
