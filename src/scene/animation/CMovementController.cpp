#include "scene/animation/CMovementController.h"

#include "scene/IScene.h"

#include <cmath>

CMovementController::CMovementController(std::int64_t targetIndex, int targetKind, IScene* scene,
                                         const glm::vec3& movement)
    : targetIndex(targetIndex), targetKind(targetKind), scene(scene), movement(movement),
      period(2.0f * glm::length(movement)) {}

void CMovementController::update(float dt) {
    if (period == 0.0f) {
        return;
    }
    const float previousOffset = offsetAt(progress);
    progress = std::fmod(progress + dt, period);
    moveTarget(movement / glm::length(movement) * (offsetAt(progress) - previousOffset));
}

// Out along the vector in the first half of the period and back in the second: a triangle wave of the progress,
// so a frame that crosses a turning point (or several) still ends inside [0, length].
float CMovementController::offsetAt(float time) const {
    const float length = period * 0.5f;
    return length - std::abs(length - time);
}

void CMovementController::moveTarget(const glm::vec3& step) const {
    if (targetKind == kAnimationTargetSceneObject) {
        ResourceId mesh = kInvalidResourceId;
        ResourceId material = kInvalidResourceId;
        glm::vec3 position, rotation, scale;
        if (scene->getSceneObject(targetIndex, mesh, material, position, rotation, scale)) {
            scene->setSceneObject(targetIndex, mesh, material, position + step, rotation, scale);
        }
    } else if (targetKind == kAnimationTargetPointLight) {
        glm::vec3 position, color;
        float radius = 0.0f;
        float intensity = 0.0f;
        bool castsShadow = false;
        if (scene->getPointLight(targetIndex, position, radius, color, intensity, castsShadow)) {
            scene->setPointLight(targetIndex, position + step, radius, color, intensity, castsShadow);
        }
    }
}
