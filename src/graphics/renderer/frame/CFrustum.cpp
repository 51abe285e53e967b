#include "graphics/renderer/frame/CFrustum.h"

CFrustum::CFrustum(const glm::mat4& viewProjection) {
    // Each clip-space bound -w <= x, y, z <= w is a plane of world space: the matrix's fourth row plus or minus
    // one of the others.
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = rows[3] + rows[axis];
        planes[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes) {
        plane /= glm::length(glm::vec3(plane));
    }
}

bool CFrustum::intersectsSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& plane : planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

std::array<glm::vec3, 8> CFrustum::cornersOf(const glm::mat4& inverseViewProjection) {
    std::array<glm::vec3, 8> corners;
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const glm::vec4 clip((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                             (corner & 4) != 0 ? 1.0f : -1.0f, 1.0f);
        const glm::vec4 world = inverseViewProjection * clip;
        corners[corner] = glm::vec3(world) / world.w;
    }
    return corners;
}
