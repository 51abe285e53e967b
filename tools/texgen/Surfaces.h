#pragma once

#include "Image.h"

#include <optional>

// The maps of one material: colour, a height field from which the normal map is derived, specular strength
// and, where the surface lights itself, glow.
struct SSurface {
    Image diffuse;
    Image height;
    Image specular;
    std::optional<Image> glow;
};

namespace surfaces {

// Tangent-space normal map of a tiling height field: red along +u, green towards the top of the picture,
// blue out of the surface. `depth` is the height difference of 0..1 in pixels.
Image normalMap(const Image& height, float depth);

SSurface floorTiles(int size);
SSurface bricks(int size);
// Steel panels whose seams glow cyan.
SSurface metalPanels(int size);
SSurface marble(int size);
// Perforated sheet: 0 in the round holes, 1 on the metal.
Image grateAlpha(int size);

} // namespace surfaces
