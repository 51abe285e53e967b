/*
 * Turns one scene object on each update by reading its record, adding rate times elapsed time to
 * the rotation and writing the record back.
 */
#include "scene/animation/CRotationController.h"

#include "scene/IScene.h"

CRotationController::CRotationController(std::int64_t targetIndex, int targetKind, IScene* scene,
                                         const glm::vec3& rotationRate)
    : targetIndex(targetIndex), targetKind(targetKind), scene(scene), rotationRate(rotationRate) {}

void CRotationController::update(float dt) {
    // A light's index could also be a valid object index, and would then turn an unrelated object.
    if (targetKind != kAnimationTargetSceneObject) {
        return;
    }
    ResourceId mesh = kInvalidResourceId;
    ResourceId material = kInvalidResourceId;
    glm::vec3 position, rotation, scale;
    if (scene->getSceneObject(targetIndex, mesh, material, position, rotation, scale)) {
        scene->setSceneObject(targetIndex, mesh, material, position, rotation + dt * rotationRate, scale);
    }
}
