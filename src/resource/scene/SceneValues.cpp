/*
 * Judges the numbers of lights and objects before the scene loader adds them. The light checks
 * return a fixed phrase or null, the object check a built string that is empty when all is well.
 * Each reports the first fault it finds, so the order of the tests decides the wording.
 */
#include "resource/scene/SceneValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool isFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool isNegativeOrNotFinite(const glm::vec3& color) {
    // The finite test is needed for positive infinity, which would pass the comparison with zero.
    return !isFinite(color) || !glm::all(glm::greaterThanEqual(color, glm::vec3(0.0f)));
}

} // namespace

const char* pointLightFault(const glm::vec3& position, const glm::vec3& color, float radius, float intensity) {
    if (!isFinite(position)) {
        return "its position is not finite";
    }
    if (isNegativeOrNotFinite(color)) {
        return "its colour is negative or not finite";
    }
    if (!std::isfinite(radius) || radius < 0.0f) {
        return "its radius is negative or not finite";
    }
    if (!std::isfinite(intensity) || intensity < 0.0f) {
        return "its intensity is negative or not finite";
    }
    return nullptr;
}

const char* directionalLightFault(const glm::vec3& direction, const glm::vec3& color, float intensity) {
    // The squared length is taken in float: 1e-20 squares to a subnormal value and 1e20 to
    // infinity, and both are refused, as is zero.
    if (!isFinite(direction) || !std::isnormal(glm::dot(direction, direction))) {
        return "its direction is zero, not finite or too short or too long to normalise";
    }
    if (isNegativeOrNotFinite(color)) {
        return "its colour is negative or not finite";
    }
    if (!std::isfinite(intensity) || intensity < 0.0f) {
        return "its intensity is negative or not finite";
    }
    if (intensity > kMaxDirectionalLightIntensity) {
        return "its intensity is above 65504, more than the light buffer holds";
    }
    return nullptr;
}

double farthestVertexDistance(const std::vector<float>& positions) {
    double farthestSquared = 0.0;
    // One or two numbers left over at the end are ignored: seven floats make two vertices. No
    // vertices give 0.
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        const glm::dvec3 p(positions[i], positions[i + 1], positions[i + 2]);
        farthestSquared = std::max(farthestSquared, glm::dot(p, p));
    }
    return std::sqrt(farthestSquared);
}

std::string objectPlacementFault(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale,
                                 double meshRadius, double travel) {
    if (!isFinite(position) || !isFinite(rotation) || !isFinite(scale) || !std::isfinite(travel)) {
        return "its position, rotation, scale or movement is not finite";
    }
    const glm::dvec3 size = glm::abs(glm::dvec3(scale));
    // Position (3, 4, 0), travel 10, radius 1.5 and scale (-2, 1, 1) reach 5 + 10 + 3 = 18.
    const double reach = glm::length(glm::dvec3(position)) + travel + meshRadius * std::max({size.x, size.y, size.z});
    // Written as a negation so that NaN is refused too, as when an infinite radius meets a zero
    // scale.
    if (!(reach <= kMaxObjectReach)) {
        char phrase[160];
        std::snprintf(phrase, sizeof(phrase), "its bounds reach %g units from the origin, beyond the limit of %g",
                      reach, kMaxObjectReach);
        return phrase;
    }
    return "";
}
