/*
 * Adds up how far a scene entry's movement animations can carry it, before any controller for them
 * exists. Entries of an unexpected shape are skipped or count as zero without a message; the scene
 * loader puts the sum into its placement check.
 */
#include "resource/scene/AnimationTravel.h"

#include <glm/glm.hpp>

#include <cmath>
#include <limits>

namespace {

const Json::Value& memberOf(const Json::Value& node, const char* name) {
    return node.isObject() ? node[name] : Json::Value::nullSingleton();
}

// An animation's vector as the animation will read it, in float; zero where it is not three numbers.
glm::dvec3 animationVector(const Json::Value& vector) {
    glm::dvec3 value(0.0);
    for (Json::ArrayIndex axis = 0; vector.isArray() && vector.size() == 3 && axis < 3; ++axis) {
        value[static_cast<int>(axis)] = vector[axis].isNumeric() ? vector[axis].asFloat() : 0.0f;
    }
    return value;
}

} // namespace

double movementTravel(const Json::Value& animations) {
    double travel = 0.0;
    if (!animations.isArray()) {
        return travel;
    }
    for (const Json::Value& animation : animations) {
        const Json::Value& type = memberOf(animation, "type");
        if (!type.isString()) {
            continue;
        }
        if (type.asString() == "movement") {
            travel += glm::length(animationVector(memberOf(animation, "direction")));
        } else if (type.asString() == "rotation") {
            // A rotation adds no distance, but a rate beyond float's range, such as 1e39, makes
            // the sum infinite, and it stays infinite as later lengths are added.
            const glm::dvec3 rate = animationVector(memberOf(animation, "rotation"));
            if (!std::isfinite(rate.x) || !std::isfinite(rate.y) || !std::isfinite(rate.z)) {
                travel = std::numeric_limits<double>::infinity();
            }
        }
    }
    return travel;
}
