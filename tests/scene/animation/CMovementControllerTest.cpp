/*
 * Checks that a movement controller carries its target back and forth between its start position
 * and that position plus a vector, at one unit per second. Each test adds one item to a scene,
 * gives its index, a target kind and the scene's address to a controller, calls update with frame
 * times in seconds and reads the item back from the scene. The offset follows a triangle wave
 * whose period in seconds is twice the vector's length. The scene is declared before the
 * controllers so that it outlives them.
 */
#include "scene/animation/CMovementController.h"

#include "scene/CScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Uses EXPECT because ASSERT needs a function returning void; after a reported failure the
// returned position means nothing.
glm::vec3 objectPosition(const CScene& scene, std::int64_t index) {
    ResourceId mesh = -1;
    ResourceId material = -1;
    glm::vec3 position, rotation, scale;
    EXPECT_TRUE(scene.getSceneObject(index, mesh, material, position, rotation, scale));
    return position;
}

// Moved positions come from float arithmetic and need a tolerance; fields that must not change are
// compared exactly instead.
void expectNear(const glm::vec3& expected, const glm::vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

} // namespace

TEST(CMovementControllerTest, ObjectOscillatesAlongTheVectorAtOneUnitPerSecond) {
    CScene scene;
    const glm::vec3 start(1.0f, 2.0f, 3.0f);
    const std::int64_t index = scene.addSceneObject(5, 6, start, glm::vec3(0.5f), glm::vec3(2.0f));
    CMovementController controller(index, kAnimationTargetSceneObject, &scene, glm::vec3(0.0f, 0.0f, 3.0f));

    // Period 6 s, walked in frames of 0.25 s; the expected offsets along z at 1.5, 3, 4.5 and 6 s.
    const float expectedOffsets[] = {1.5f, 3.0f, 1.5f, 0.0f};
    for (float expected : expectedOffsets) {
        // Six frames of 0.25 s make the 1.5 s between two expected offsets: two steps out to 3
        // units, then two steps back.
        for (int frame = 0; frame < 6; ++frame) {
            controller.update(0.25f);
        }
        expectNear(start + glm::vec3(0.0f, 0.0f, expected), objectPosition(scene, index));
    }
    ResourceId mesh = -1;
    ResourceId material = -1;
    glm::vec3 position, rotation, scale;
    ASSERT_TRUE(scene.getSceneObject(index, mesh, material, position, rotation, scale));
    EXPECT_EQ(5, mesh);
    EXPECT_EQ(6, material);
    EXPECT_EQ(glm::vec3(0.5f), rotation);
    EXPECT_EQ(glm::vec3(2.0f), scale);
}

TEST(CMovementControllerTest, FrameCrossingTurningPointsEndsOnTheTriangleWave) {
    CScene scene;
    const std::int64_t index = scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    CMovementController controller(index, kAnimationTargetSceneObject, &scene, glm::vec3(1.0f, 0.0f, 0.0f));
    // Period 2 s. A 3 s stall after 0.5 s ends at progress 1.5 (past the far end and one more turn): offset 0.5.
    controller.update(0.5f);
    // The total of 3.5 s is one period of 2 s plus 1.5 s, when the object is on its way back at 2
    // - 1.5 = 0.5.
    controller.update(3.0f);
    expectNear(glm::vec3(0.5f, 0.0f, 0.0f), objectPosition(scene, index));
    // Six periods and three quarters at once end at progress 1: the far end.
    controller.update(13.5f);
    // The total is now 17 s: eight periods of 2 s and 1 s more.
    expectNear(glm::vec3(1.0f, 0.0f, 0.0f), objectPosition(scene, index));
}

TEST(CMovementControllerTest, StaysInItsRangeAtTwoFramesPerSecond) {
    CScene scene;
    const std::int64_t index = scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    CMovementController controller(index, kAnimationTargetSceneObject, &scene, glm::vec3(0.0f, 1.2f, 0.0f));
    float lowest = 0.0f;
    float highest = 0.0f;
    // Two frames per second for 600 s. A frame of 0.5 s does not divide the 1.2 s between turning
    // points, so many turns fall inside a frame.
    for (int frame = 0; frame < 2 * 600; ++frame) {
        controller.update(0.5f);
        const float offset = objectPosition(scene, index).y;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    EXPECT_GT(lowest, -1e-3f);
    EXPECT_LT(highest, 1.2f + 1e-3f);
    // Frame 12 ends at 6 s, two and a half periods of 2.4 s, so the object comes to the far end
    // within rounding.
    EXPECT_GT(highest, 1.1f) << "the far end is still reached";
    // Ten minutes are 250 whole periods of 2.4 s: back at the start.
    EXPECT_NEAR(objectPosition(scene, index).y, 0.0f, 1e-3f);
}

TEST(CMovementControllerTest, MovesPointLightsAndKeepsTheirOtherFields) {
    CScene scene;
    const std::int64_t index = scene.addPointLight(glm::vec3(0.0f), 4.0f, glm::vec3(0.5f), 2.0f, true);
    CMovementController controller(index, kAnimationTargetPointLight, &scene, glm::vec3(0.0f, 4.0f, 0.0f));
    controller.update(1.0f);
    glm::vec3 position, color;
    float radius = 0.0f;
    float intensity = 0.0f;
    bool castsShadow = false;
    ASSERT_TRUE(scene.getPointLight(index, position, radius, color, intensity, castsShadow));
    // One second along a vector of length 4 covers a quarter of the way out.
    expectNear(glm::vec3(0.0f, 1.0f, 0.0f), position);
    EXPECT_FLOAT_EQ(4.0f, radius);
    EXPECT_EQ(glm::vec3(0.5f), color);
    EXPECT_FLOAT_EQ(2.0f, intensity);
    EXPECT_TRUE(castsShadow);
}

TEST(CMovementControllerTest, ZeroVectorUnknownIndexOrKindLeaveTheSceneUnchanged) {
    CScene scene;
    const glm::vec3 start(1.0f, 2.0f, 3.0f);
    const std::int64_t index = scene.addSceneObject(0, 0, start, glm::vec3(0.0f), glm::vec3(1.0f));
    // A zero vector has no direction, and normalising it would give NaN, hence the finiteness
    // check at the end.
    CMovementController zeroVector(index, kAnimationTargetSceneObject, &scene, glm::vec3(0.0f));
    // The scene holds one object, so the next index is just outside its list.
    CMovementController unknownIndex(index + 1, kAnimationTargetSceneObject, &scene, glm::vec3(1.0f));
    CMovementController unknownKind(index, 2, &scene, glm::vec3(1.0f));
    for (IAnimationController* controller :
         std::initializer_list<IAnimationController*>{&zeroVector, &unknownIndex, &unknownKind}) {
        controller->update(0.5f);
        controller->update(0.5f);
    }
    const glm::vec3 position = objectPosition(scene, index);
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    // Compared exactly, as a controller without a valid target or path must not shift the object
    // even by rounding.
    EXPECT_EQ(start, position);
}
