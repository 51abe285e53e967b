#pragma once

#include "scene/animation/IAnimationController.h"

#include <glm/glm.hpp>

class IScene;

// Moves a scene object or point light back and forth along a vector at one world unit per second.
class CMovementController : public IAnimationController {
public:
    // The scene must outlive the controller.
    CMovementController(std::int64_t targetIndex, int targetKind, IScene* scene, const glm::vec3& movement);

    // A zero movement vector has no direction and leaves the target where it is.
    void update(float dt) override;

private:
    float offsetAt(float time) const;
    void moveTarget(const glm::vec3& step) const;

    std::int64_t targetIndex;
    int targetKind;
    IScene* scene;
    glm::vec3 movement;
    float period;
    float progress = 0.0f;
};
