#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

// How a directional light's shadow is fitted to the main camera's view: the view depth is split into cascades, and
// each cascade gets an orthographic light projection around the bounding sphere of its slice of the view volume.
// A sphere keeps its size as the camera turns, and its centre is moved in whole shadow texels, so that the texels
// stay put in the world and shadow edges do not shimmer while the camera moves.
namespace CascadeFit {

constexpr std::size_t kCascadeCount = 4;
// Weight of the logarithmic split against the uniform one: near cascades small, far ones not too coarse.
constexpr float kLogarithmicWeight = 0.9f;
// The split scheme starts this share of the range beyond the camera: surfaces nearer than that are rare, and the
// first cascade still covers them.
constexpr float kSchemeStartShare = 0.01f;
// Each cascade's last part, as a share of its depth, is blended into the next one, which covers it too.
constexpr float kBlendShare = 0.1f;
// Texels left around a cascade's sphere: one for the snapping, the rest for the filter's reach.
constexpr std::uint32_t kMarginTexels = 4;

// The parts of the main camera's view volume that the fit reads.
struct SViewVolume {
    glm::vec3 position{0.0f};
    // Unit direction of the view axis.
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    float tanHalfX = 1.0f;
    float tanHalfY = 1.0f;
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
};

// A sphere holding everything that can cast or receive a shadow.
struct SSphere {
    glm::vec3 centre{0.0f};
    float radius = -1.0f;
    bool isEmpty() const { return !(radius >= 0.0f); }
};

// The view depth range a cascade serves, and the sphere along the view axis that holds its slice.
struct SSlice {
    float from = 0.0f;
    float to = 0.0f;
    float centreDepth = 0.0f;
    float radius = 0.0f;
};

// A cascade's square in light view space, with the depth range along the light (larger z is nearer the light).
struct SLightBox {
    glm::vec2 centre{0.0f};
    float halfExtent = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// What the shadow map pass draws and the light pass reads for one cascade.
struct SCascade {
    glm::mat4 viewProjection{1.0f};
    // The view depth up to which the cascade serves alone, and from where it blends into the next.
    float blendStart = 0.0f;
    float splitFar = 0.0f;
    // World size of one texel and the world depth the map's 0..1 spans, for the light pass's bias.
    float texelSize = 0.0f;
    float depthRange = 0.0f;
};

// False when the projection is not a finite perspective one.
bool viewVolumeOf(const glm::mat4& view, const glm::mat4& projection, SViewVolume& volume);

// Distances rounded outwards to a quarter octave, so that a bound or a camera that moves a little keeps its
// cascades (and with them the shadows already drawn).
float roundUp(float distance);
float roundDown(float distance);

// The view depths the cascades cover, from the nearest to the farthest receiver the bound allows; false when the
// bound lies wholly outside the view's depth range.
bool depthRange(const SViewVolume& volume, const SSphere& bound, float& from, float& to);

// Cascade boundaries from..to: the practical split, a blend of the logarithmic and the uniform one, over the range
// from the scheme's start.
std::array<float, kCascadeCount + 1> splitDistances(float from, float to);

// The smallest sphere around the view axis that holds the view volume between the two depths.
SSlice sliceOf(const SViewVolume& volume, float from, float to);

// The slice's square in light space, its centre moved to whole texels of a map with mapSize texels a side.
SLightBox placeInLight(const glm::mat4& lightView, const glm::vec3& sphereCentre, float radius, std::uint32_t mapSize);

// Raises the box's top to a caster (centre in light view space) that stands over it, between the light and the
// slice.
void takeCaster(SLightBox& box, const glm::vec3& casterCentre, float casterRadius);

// The projection of the box, with its depth range rounded outwards so that casters moving a little keep it.
SCascade finish(const SLightBox& box, const glm::mat4& lightView, std::uint32_t mapSize);

bool isFinite(const glm::mat4& matrix);

// Fits every cascade of a light to the view; forEachCaster(take) calls take(centre, radius) for each object that can
// cast a shadow. The number of cascades fitted: all, or none when the view or the bound gives nothing to fit.
template <typename ForEachCaster>
std::size_t fitAll(const SViewVolume& volume, const SSphere& bound, const glm::mat4& lightView, std::uint32_t mapSize,
                   ForEachCaster&& forEachCaster, std::array<SCascade, kCascadeCount>& cascades) {
    float from = 0.0f;
    float to = 0.0f;
    if (!depthRange(volume, bound, from, to)) {
        return 0;
    }
    const auto splits = splitDistances(from, to);
    for (std::size_t index = 0; index < kCascadeCount; ++index) {
        const float depth = splits[index + 1] - splits[index];
        // Each cascade also covers the part of the one before that blends into it.
        const float previousDepth = index == 0 ? 0.0f : splits[index] - splits[index - 1];
        const SSlice slice = sliceOf(volume, splits[index] - kBlendShare * previousDepth, splits[index + 1]);
        SLightBox box =
            placeInLight(lightView, volume.position + volume.forward * slice.centreDepth, slice.radius, mapSize);
        forEachCaster([&](const glm::vec3& centre, float radius) {
            takeCaster(box, glm::vec3(lightView * glm::vec4(centre, 1.0f)), radius);
        });
        SCascade& cascade = cascades[index];
        cascade = finish(box, lightView, mapSize);
        cascade.splitFar = splits[index + 1];
        cascade.blendStart = index + 1 == kCascadeCount ? cascade.splitFar : cascade.splitFar - kBlendShare * depth;
        if (!isFinite(cascade.viewProjection)) {
            return 0;
        }
    }
    return kCascadeCount;
}

} // namespace CascadeFit
