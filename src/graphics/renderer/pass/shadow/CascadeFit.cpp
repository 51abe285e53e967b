/*
 * Turns camera matrices and a bounding sphere into one light projection per cascade. The functions
 * share no state and hand plain values along: depthRange and splitDistances yield view depths,
 * sliceOf makes a sphere from two of them, placeInLight a light-space box, and finish a matrix.
 * takeCaster can raise a box's top, so it belongs between placeInLight and finish. Depths, centres
 * and box ends are rounded in coarse steps, so that small movements tend to reproduce the same
 * matrix.
 */
#include "graphics/renderer/pass/shadow/CascadeFit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace CascadeFit {

namespace {

constexpr float kStepsPerOctave = 4.0f;

bool isFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

} // namespace

bool viewVolumeOf(const glm::mat4& view, const glm::mat4& projection, SViewVolume& volume) {
    const glm::mat4 cameraToWorld = glm::inverse(view);
    SViewVolume found;
    found.position = glm::vec3(cameraToWorld[3]);
    found.forward = -glm::normalize(glm::vec3(cameraToWorld[2]));
    found.tanHalfX = 1.0f / projection[0][0];
    found.tanHalfY = 1.0f / projection[1][1];
    // Inverts a projection with clip depths of -1..1: planes at 1 and 3 give [2][2] = -2 and
    // [3][2] = -3, so -3 / -3 = 1 and -3 / -1 = 3.
    found.nearPlane = projection[3][2] / (projection[2][2] - 1.0f);
    found.farPlane = projection[3][2] / (projection[2][2] + 1.0f);
    // An orthographic projection has 0 at [2][3], and NaN fails the comparisons; on failure the
    // caller's volume stays untouched.
    const bool usable = projection[2][3] == -1.0f && isFinite(found.position) && isFinite(found.forward) &&
                        found.tanHalfX > 0.0f && found.tanHalfY > 0.0f && std::isfinite(found.tanHalfX) &&
                        std::isfinite(found.tanHalfY) && found.nearPlane > 0.0f && found.farPlane > found.nearPlane &&
                        std::isfinite(found.farPlane);
    if (usable) {
        volume = found;
    }
    return usable;
}

// A distance of 5 lies at 9.29 quarter octaves, which rounds up to 10 and gives about 5.66. Zero
// and negative distances have no logarithm and pass through.
float roundUp(float distance) {
    return distance > 0.0f ? std::exp2(std::ceil(std::log2(distance) * kStepsPerOctave) / kStepsPerOctave) : distance;
}

float roundDown(float distance) {
    return distance > 0.0f ? std::exp2(std::floor(std::log2(distance) * kStepsPerOctave) / kStepsPerOctave) : distance;
}

bool depthRange(const SViewVolume& volume, const SSphere& bound, float& from, float& to) {
    if (bound.isEmpty() || !isFinite(bound.centre) || !std::isfinite(bound.radius)) {
        return false;
    }
    // From the camera's position only, so that turning the camera keeps the range.
    const float distance = glm::distance(volume.position, bound.centre);
    // With the camera inside the bound the difference is not positive, so the near plane wins.
    from = std::max(volume.nearPlane, roundDown(distance - bound.radius));
    to = std::min(volume.farPlane, roundUp(distance + bound.radius));
    return to > from;
}

std::array<float, kCascadeCount + 1> splitDistances(float from, float to) {
    std::array<float, kCascadeCount + 1> splits{};
    splits[0] = from;
    const float start = std::max(from, to * kSchemeStartShare);
    for (std::size_t cascade = 1; cascade < kCascadeCount; ++cascade) {
        const float share = static_cast<float>(cascade) / static_cast<float>(kCascadeCount);
        const float logarithmic = start * std::pow(to / start, share);
        const float uniform = start + (to - start) * share;
        // For 0.1..100 the scheme starts at 1, and the first boundary is 0.9 * 3.16 + 0.1 * 25.75,
        // about 5.42.
        splits[cascade] = kLogarithmicWeight * logarithmic + (1.0f - kLogarithmicWeight) * uniform;
    }
    splits[kCascadeCount] = to;
    return splits;
}

SSlice sliceOf(const SViewVolume& volume, float from, float to) {
    // Both end rectangles lie on the sphere, unless the far one alone needs a larger sphere than that.
    const float spread = volume.tanHalfX * volume.tanHalfX + volume.tanHalfY * volume.tanHalfY;
    SSlice slice{from, to, 0.0f, 0.0f};
    // This depth is equally far from the near and far corners. For 1..3 with a spread of 0.25 it
    // is 2.5, and the squared radius is 2.5 to either; past the far depth it is clamped there.
    slice.centreDepth = std::min(to, 0.5f * (from + to) * (1.0f + spread));
    const float alongAxis = to - slice.centreDepth;
    slice.radius = std::sqrt(alongAxis * alongAxis + to * to * spread);
    return slice;
}

SLightBox placeInLight(const glm::mat4& lightView, const glm::vec3& sphereCentre, float radius, std::uint32_t mapSize) {
    const auto size = static_cast<float>(mapSize);
    SLightBox box;
    // Widens the square so that the margin remains on both sides: at 2000 texels a radius of 996
    // gives a half extent of 1000 and texels of size 1.
    box.halfExtent = radius * size / (size - 2.0f * static_cast<float>(kMarginTexels));
    const float texel = 2.0f * box.halfExtent / size;
    const glm::vec3 centre = glm::vec3(lightView * glm::vec4(sphereCentre, 1.0f));
    box.centre = glm::vec2(std::round(centre.x / texel), std::round(centre.y / texel)) * texel;
    box.top = centre.z + radius;
    box.bottom = centre.z - radius;
    return box;
}

void takeCaster(SLightBox& box, const glm::vec3& casterCentre, float casterRadius) {
    const float reach = box.halfExtent + casterRadius;
    // A caster wholly below the bottom cannot shadow the slice, so it is skipped and the bottom
    // never moves.
    if (std::abs(casterCentre.x - box.centre.x) < reach && std::abs(casterCentre.y - box.centre.y) < reach &&
        casterCentre.z + casterRadius > box.bottom) {
        box.top = std::max(box.top, casterCentre.z + casterRadius);
    }
}

bool isFinite(const glm::mat4& matrix) {
    for (int column = 0; column < 4; ++column) {
        if (!isFinite(glm::vec3(matrix[column])) || !std::isfinite(matrix[column][3])) {
            return false;
        }
    }
    return true;
}

SCascade finish(const SLightBox& box, const glm::mat4& lightView, std::uint32_t mapSize) {
    const float step = box.halfExtent;
    // With a half extent of 10, a top of 23 becomes 30 and a bottom of -4 becomes -10.
    const float top = std::ceil(box.top / step) * step;
    const float bottom = std::floor(box.bottom / step) * step;
    const float h = box.halfExtent;
    // The light looks along negative z, so the planes are negated heights and the top becomes the
    // near one.
    const glm::mat4 projection =
        glm::ortho(box.centre.x - h, box.centre.x + h, box.centre.y - h, box.centre.y + h, -top, -bottom);
    SCascade cascade;
    cascade.viewProjection = projection * lightView;
    cascade.texelSize = 2.0f * h / static_cast<float>(mapSize);
    cascade.depthRange = top - bottom;
    return cascade;
}

} // namespace CascadeFit
