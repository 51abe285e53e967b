/*
 * Moves a scene object or point light back and forth along the movement vector, one unit of length
 * per unit of dt. Each update advances progress, picks the direction from it and adds a small step
 * to the position the scene holds at that moment.
 */
#include "camera/CMovementController.h"

#include "scene/IScene.h"

CMovementController::CMovementController(std::int64_t targetIndex, int targetKind, IScene* scene,
                                         const glm::vec3& movement)
    : targetIndex(targetIndex), targetKind(targetKind), scene(scene), movement(movement),
      period(2.0f * glm::length(movement)) {}

void CMovementController::update(float dt) {
    // A zero movement has no direction, and normalising it below would divide by zero.
    if (period == 0.0f) {
        return;
    }
    progress += dt;
    if (progress > period) {
        progress -= period;
    }
    // For movement (3, 0, 4) the length is 5 and the period 10; a dt of 0.5 gives the step (0.3,
    // 0, 0.4).
    glm::vec3 step = movement / glm::length(movement) * dt;
    // The second half of the period walks back to the start.
    if (progress > period * 0.5f) {
        step = -step;
    }
    moveTarget(step);
}

void CMovementController::moveTarget(const glm::vec3& step) const {
    if (targetKind == kAnimationTargetSceneObject) {
        ResourceId mesh = kInvalidResourceId;
        ResourceId material = kInvalidResourceId;
        glm::vec3 position, rotation, scale;
        // The setter takes the whole record, so the other values are read first and written back
        // unchanged. A failed lookup moves nothing.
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
