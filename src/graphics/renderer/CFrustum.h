#pragma once

#include <glm/glm.hpp>

#include <array>

// The six planes of a camera's view volume, taken from its view-projection matrix, for culling bounding spheres.
class CFrustum {
public:
    explicit CFrustum(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes; a sphere near a corner may pass.
    bool intersectsSphere(const glm::vec3& centre, float radius) const;

private:
    // Normalised planes (normal pointing inwards, distance in w), so that a point's signed distance is dot + w.
    std::array<glm::vec4, 6> planes;
};
