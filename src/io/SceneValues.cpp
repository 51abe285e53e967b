/*
 * Tests a light's position, colour, radius and intensity in that order and returns a string
 * literal for the first that fails, which the caller must not free.
 */
#include "io/SceneValues.h"

#include <cmath>

namespace {

bool isFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

} // namespace

const char* pointLightFault(const glm::vec3& position, const glm::vec3& color, float radius, float intensity) {
    if (!isFinite(position)) {
        return "its position is not finite";
    }
    if (!isFinite(color) || !glm::all(glm::greaterThanEqual(color, glm::vec3(0.0f)))) {
        return "its colour is negative or not finite";
    }
    // NaN is not below zero, so the sign test alone would let it pass.
    if (!std::isfinite(radius) || radius < 0.0f) {
        return "its radius is negative or not finite";
    }
    if (!std::isfinite(intensity) || intensity < 0.0f) {
        return "its intensity is negative or not finite";
    }
    return nullptr;
}
