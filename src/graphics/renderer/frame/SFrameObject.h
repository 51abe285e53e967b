#pragma once

#include "graphics/renderer/frame/SShadowCaster.h"

#include <glm/glm.hpp>

// A scene object of this frame, read once and shared by the passes. Only a drawable object has its mesh and
// material in its caster.
struct SFrameObject {
    enum class EState { Invalid, MissingMesh, MissingMaterial, Drawable };
    EState state = EState::Invalid;
    bool customShader = false;
    SShadowCaster caster;
};

// The lights of this frame, read once.
struct SFramePointLight {
    glm::vec3 position{0.0f};
    float radius = 0.0f;
    glm::vec3 color{0.0f};
    float intensity = 0.0f;
    bool castsShadow = false;
};

struct SFrameDirectionalLight {
    glm::vec3 direction{0.0f};
    glm::vec3 color{0.0f};
    float intensity = 0.0f;
    bool castsShadow = false;
    glm::mat4 view{1.0f}; // the light's view, shared by its shadow map and its light
};
