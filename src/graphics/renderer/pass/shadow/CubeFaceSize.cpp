/*
 * Turns a light's apparent size into a power-of-two step between the smallest and largest face
 * side.
 */
#include "graphics/renderer/pass/shadow/CubeFaceSize.h"

#include <cmath>

namespace CubeFaceSize {

// The face's two radii cancel the halving of the viewport height.
float wantedTexels(float radius, float distance, float projectionScaleY, std::uint32_t viewportHeight) {
    return radius * projectionScaleY * static_cast<float>(viewportHeight) / distance;
}

std::uint32_t choose(float texels, std::uint32_t heldSide) {
    if (!(texels > 0.0f) || !std::isfinite(texels)) {
        return kLargest;
    }
    const float margin = std::exp2(kMarginOctaves);
    const auto held = static_cast<float>(heldSide);
    // A held 512 stays while the texels are above about 215 and at most 609.
    if (heldSide >= kSmallest && heldSide <= kLargest && texels > 0.5f * held / margin && texels <= held * margin) {
        return heldSide;
    }
    std::uint32_t side = kSmallest;
    while (side < kLargest && static_cast<float>(side) < texels) {
        side *= 2;
    }
    return side;
}

} // namespace CubeFaceSize
