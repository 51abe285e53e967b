#pragma once

#include <glm/glm.hpp>

// What makes a point light's values meaningless, as a phrase for the message that refuses it, or null when nothing
// does. Zero radius, colour or intensity is a light switched off and passes; negative light would darken the light
// it is added to, and a value beyond float's range (1e39 in a file) cannot be drawn.
const char* pointLightFault(const glm::vec3& position, const glm::vec3& color, float radius, float intensity);
