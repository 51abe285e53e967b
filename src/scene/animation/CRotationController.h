#pragma once

#include "scene/animation/IAnimationController.h"

#include <glm/glm.hpp>

class IScene;

// Spins a scene object at constant rates about the x, y and z axes; point lights are left alone.
class CRotationController : public IAnimationController {
public:
    // The scene must outlive the controller. The rate is in radians per second per axis.
    CRotationController(std::int64_t targetIndex, int targetKind, IScene* scene, const glm::vec3& rotationRate);

    void update(float dt) override;

private:
    std::int64_t targetIndex;
    int targetKind;
    IScene* scene;
    glm::vec3 rotationRate;
};
