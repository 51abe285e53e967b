#pragma once

#include <cstdint>

// The side of a point light's shadow cube faces, by how large the light looks: a light far away or small on screen
// gets smaller faces, whose texels are still about as wide as the pixels they shadow, and takes a sixteenth of the
// bytes at a quarter of the side.
namespace CubeFaceSize {

constexpr std::uint32_t kLargest = 1024;
constexpr std::uint32_t kSmallest = 256;
// A held side changes only when the wanted texels leave its range by this share of an octave (about 19 %), so that
// a light whose size on screen hovers at a boundary keeps its side, and its shadow.
constexpr float kMarginOctaves = 0.25f;

// The texels a face needs so that, at the light's radius, a texel is about as wide as a pixel at the light's
// distance: a face spans twice the radius there, and the radius spans its projected radius in pixels.
// projectionScaleY is the projection's [1][1], the viewport's half height in pixels per unit of view height at a
// distance of one.
float wantedTexels(float radius, float distance, float projectionScaleY, std::uint32_t viewportHeight);

// The smallest side with the wanted texels, within kSmallest..kLargest; a light that holds a side (0: none) keeps it
// until the wanted texels leave that side's range by the margin. Texels that are not a positive finite number get
// the largest side.
std::uint32_t choose(float texels, std::uint32_t heldSide);

} // namespace CubeFaceSize
