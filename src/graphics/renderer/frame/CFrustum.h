#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>

// The six planes of a camera's view volume, taken from its view-projection matrix, for culling bounding spheres.
class CFrustum {
public:
    explicit CFrustum(const glm::mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes; a sphere near a corner may pass.
    bool intersectsSphere(const glm::vec3& centre, float radius) const;
    // False only when all the points lie outside one of the planes: then their hull and the volume do not meet.
    template <std::size_t Count>
    bool mayMeetHullOf(const std::array<glm::vec3, Count>& points) const {
        for (const glm::vec4& plane : planes) {
            bool allOutside = true;
            for (const glm::vec3& point : points) {
                allOutside = allOutside && glm::dot(glm::vec3(plane), point) + plane.w < 0.0f;
            }
            if (allOutside) {
                return false;
            }
        }
        return true;
    }
    // The eight corners of the volume of a view-projection matrix, given its inverse.
    static std::array<glm::vec3, 8> cornersOf(const glm::mat4& inverseViewProjection);

private:
    // Normalised planes (normal pointing inwards, distance in w), so that a point's signed distance is dot + w.
    std::array<glm::vec4, 6> planes;
};
