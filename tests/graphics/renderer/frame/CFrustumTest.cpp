/*
 * Builds a frustum from a known view and projection and checks its sphere test against a table of
 * spheres inside, outside and across its planes.
 */
#include "graphics/renderer/frame/CFrustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

struct SSphereCase {
    const char* name;
    glm::vec3 centre;
    float radius;
    // Also true for a sphere that is only partly in the volume.
    bool inside;
};

TEST(CFrustumTest, SpheresAreKeptUnlessWhollyBeyondOnePlane) {
    // Looking down -z from the origin, 90 degrees wide, from 1 to 10 units away.
    const glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 10.0f) *
                                     glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0, 1, 0));
    const CFrustum frustum(viewProjection);
    // At z = -5 the left side is at x = -5 and slants by 45 degrees, so a centre at x = -6 is 1 /
    // sqrt(2), about 0.71, beyond it and a radius of 0.5 falls short. From x = -5.5 the distance
    // is about 0.35, and the sphere reaches in.
    const SSphereCase cases[] = {
        {"centre of the volume", {0.0f, 0.0f, -5.0f}, 0.1f, true},
        {"behind the camera", {0.0f, 0.0f, 2.0f}, 0.5f, false},
        {"in front of the near plane, reaching past it", {0.0f, 0.0f, -0.5f}, 0.8f, true},
        {"beyond the far plane", {0.0f, 0.0f, -11.0f}, 0.5f, false},
        {"beyond the far plane, reaching in", {0.0f, 0.0f, -10.4f}, 0.5f, true},
        {"left of the 45 degree side", {-6.0f, 0.0f, -5.0f}, 0.5f, false},
        {"left, touching the side", {-5.5f, 0.0f, -5.0f}, 0.5f, true},
        {"above the top", {0.0f, 6.0f, -5.0f}, 0.5f, false},
        {"below the bottom", {0.0f, -6.0f, -5.0f}, 0.5f, false},
        {"right of the side", {6.0f, 0.0f, -5.0f}, 0.5f, false},
    };
    for (const SSphereCase& sphere : cases) {
        EXPECT_EQ(frustum.intersectsSphere(sphere.centre, sphere.radius), sphere.inside) << sphere.name;
    }
}

} // namespace
