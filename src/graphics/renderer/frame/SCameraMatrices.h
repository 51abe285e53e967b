#pragma once

#include <glm/glm.hpp>

// The main camera of one frame, computed once at its start and read by every pass that needs it.
struct SCameraMatrices {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::mat4 inverseViewProjection{1.0f};
    glm::vec3 position{0.0f};
};
