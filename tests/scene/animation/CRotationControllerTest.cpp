/*
 * Checks that a rotation controller adds its rate times the frame time to an object's stored
 * rotation and leaves the other fields alone. Each test fills its own scene, gives a controller
 * the index, target kind and scene address, updates it and reads the items back.
 */
#include "scene/animation/CRotationController.h"

#include "scene/CScene.h"

#include <gtest/gtest.h>

TEST(CRotationControllerTest, RotationGrowsByRateTimesFrameTime) {
    CScene scene;
    const std::int64_t index =
        scene.addSceneObject(2, 3, glm::vec3(1.0f), glm::vec3(0.1f, 0.2f, 0.3f), glm::vec3(4.0f));
    // Two frames of 0.5 s make one second, so x becomes 0.1 + 1 = 1.1, y 0.2 - 2 = -1.8 and z 0.3
    // + 10 = 10.3. The last is more than 2 pi, so the sum is expected not to be wrapped.
    CRotationController controller(index, kAnimationTargetSceneObject, &scene, glm::vec3(1.0f, -2.0f, 10.0f));
    controller.update(0.5f);
    controller.update(0.5f);
    ResourceId mesh = -1;
    ResourceId material = -1;
    glm::vec3 position, rotation, scale;
    ASSERT_TRUE(scene.getSceneObject(index, mesh, material, position, rotation, scale));
    EXPECT_FLOAT_EQ(1.1f, rotation.x);
    EXPECT_FLOAT_EQ(-1.8f, rotation.y);
    EXPECT_FLOAT_EQ(10.3f, rotation.z);
    EXPECT_EQ(2, mesh);
    EXPECT_EQ(3, material);
    EXPECT_EQ(glm::vec3(1.0f), position);
    EXPECT_EQ(glm::vec3(4.0f), scale);
}

TEST(CRotationControllerTest, PointLightTargetAndUnknownIndexChangeNothing) {
    CScene scene;
    const std::int64_t object = scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.5f), glm::vec3(1.0f));
    const std::int64_t light = scene.addPointLight(glm::vec3(1.0f), 2.0f, glm::vec3(1.0f), 1.0f, false);
    // The point light shares index 0 with the object: a light target must not rotate the object.
    CRotationController lightTarget(light, kAnimationTargetPointLight, &scene, glm::vec3(1.0f));
    // One past the only object, so the update has nothing to rotate.
    CRotationController unknownIndex(object + 1, kAnimationTargetSceneObject, &scene, glm::vec3(1.0f));
    lightTarget.update(1.0f);
    unknownIndex.update(1.0f);
    ResourceId mesh = -1;
    ResourceId material = -1;
    glm::vec3 position, rotation, scale;
    ASSERT_TRUE(scene.getSceneObject(object, mesh, material, position, rotation, scale));
    EXPECT_EQ(glm::vec3(0.5f), rotation);
    float radius = 0.0f;
    float intensity = 0.0f;
    bool castsShadow = true;
    glm::vec3 color;
    ASSERT_TRUE(scene.getPointLight(light, position, radius, color, intensity, castsShadow));
    EXPECT_EQ(glm::vec3(1.0f), position);
}
