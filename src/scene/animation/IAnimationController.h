#pragma once

#include <cstdint>

// Target kinds of an animation: which list of the scene the target index refers to.
constexpr int kAnimationTargetSceneObject = 0;
constexpr int kAnimationTargetPointLight = 1;

// Animates one item of a scene; advanced once per frame.
class IAnimationController {
public:
    virtual ~IAnimationController() = default;

    virtual void update(float dt) = 0;
};
