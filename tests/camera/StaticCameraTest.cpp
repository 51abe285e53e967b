/*
 * Checks that a camera built from fixed view and projection matrices and a position hands them
 * back unchanged, with FXAA on by default.
 */
#include "camera/StaticCamera.h"

#include <gtest/gtest.h>

TEST(StaticCameraTest, ReturnsTheGivenMatricesAndPosition) {
    const glm::mat4 view(2.0f);
    const glm::mat4 projection(3.0f);
    const StaticCamera camera(view, projection, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(view, camera.getView());
    EXPECT_EQ(projection, camera.getProjection());
    EXPECT_EQ(glm::vec3(1.0f, 2.0f, 3.0f), camera.getPosition());
    EXPECT_TRUE(camera.getRenderSettings().fxaa);
}
