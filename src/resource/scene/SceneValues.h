#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

// What makes a point light's values meaningless, as a phrase for the message that refuses it, or null when nothing
// does. Zero radius, colour or intensity is a light switched off and passes; negative light would darken the light
// it is added to, and a value beyond float's range (1e39 in a file) cannot be drawn.
const char* pointLightFault(const glm::vec3& position, const glm::vec3& color, float radius, float intensity);

// The light buffer holds half floats, whose largest value is 65504: a brighter sun only overflows it.
inline constexpr float kMaxDirectionalLightIntensity = 65504.0f;

// As pointLightFault, for a directional light: its direction must have a length the shaders can normalise in float
// (not zero, not so short or long that its square leaves float's normal range), and its intensity at most
// kMaxDirectionalLightIntensity.
const char* directionalLightFault(const glm::vec3& direction, const glm::vec3& color, float intensity);

// How far from the origin an object's bounding sphere may reach. A sun's shadow cascade is fitted around the casters
// in its slice of the view, so a larger caster spreads the shadow map's depth too thin (measured under the showcase:
// a cube of half-size 250,000 blurs the sun's shadows and one of 500,000 removes them, one of 100,000 changes
// nothing); the camera sees no farther than 1000 units anyway.
inline constexpr double kMaxObjectReach = 100000.0;

// The distance of the farthest vertex from the mesh's origin, in double so that no square overflows.
double farthestVertexDistance(const std::vector<float>& positions);

// What makes an object's placement one that cannot be drawn with the rest of the scene, as a phrase for the message
// that refuses it, or empty when nothing does: a value that is not finite, or a bounding sphere (the mesh's, of
// meshRadius, placed and scaled, and carried as far as travel by its movement animations) that reaches beyond
// kMaxObjectReach.
std::string objectPlacementFault(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale,
                                 double meshRadius, double travel);
