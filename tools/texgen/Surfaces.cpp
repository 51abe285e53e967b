/*
 * Paints tiling material maps pixel by pixel from noise and simple cell geometry. A generator
 * fills its maps in one forEachPixel() pass: smoothStep() turns distances or noise into masks in
 * 0..1, and the same masks blend colour, height and specular, so the maps stay aligned. Normals
 * come later, from normalMap() on a finished height map, because it reads neighbouring pixels.
 * Seam widths are in pixels while cells are fractions of the size, so a larger texture gets
 * relatively thinner seams.
 */
#include "Surfaces.h"

#include "TileableNoise.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr float twoPi = 6.28318530718f;

float smoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Repeatable variation per tile, brick or panel in about 0.5 +- 0.5.
float cellRandom(int column, int row, std::uint32_t seed) {
    // The half offset samples midway between lattice points, so the result is the mean of four
    // lattice values. Columns and rows repeat after 64.
    return TileableNoise(seed).value((static_cast<float>(column) + 0.5f) / 64.0f,
                                     (static_cast<float>(row) + 0.5f) / 64.0f, 64);
}

// Distance in pixels from (x, y) to the border of its cell in a grid of cellWidth x cellHeight cells.
float borderDistance(int x, int y, int cellWidth, int cellHeight) {
    const int localX = x % cellWidth;
    const int localY = y % cellHeight;
    // The first and last pixel of a cell both give 0, which keeps seams symmetric: in a cell of
    // 128, localX 127 gives 128 - 1 - 127 = 0.
    return static_cast<float>(std::min({localX, cellWidth - 1 - localX, localY, cellHeight - 1 - localY}));
}

void setColor(Image& image, int x, int y, const glm::vec3& color) {
    image.set(x, y, color.r, color.g, color.b);
}

SSurface emptySurface(int size) {
    return SSurface{Image(size, size, 3), Image(size, size, 1), Image(size, size, 1), {}};
}

void forEachPixel(int size, const std::function<void(int, int, float, float)>& visit) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // u and v stop one pixel short of 1, since 1 is where the next repeat begins: a size
            // of 256 ends at 255/256.
            visit(x, y, static_cast<float>(x) / static_cast<float>(size),
                  static_cast<float>(y) / static_cast<float>(size));
        }
    }
}

} // namespace

namespace surfaces {

Image normalMap(const Image& height, float depth) {
    Image normals(height.getWidth(), height.getHeight(), 3);
    for (int y = 0; y < height.getHeight(); ++y) {
        for (int x = 0; x < height.getWidth(); ++x) {
            // Central difference across two pixels, hence the 0.5. at() wraps, so normals at the
            // border match the opposite side. With depth 4 and a rise of 0.5 between the
            // neighbours the slope is 1, and red becomes 0.5 - 0.5 * 0.707 = 0.146.
            const float slopeRight = 0.5f * depth * (height.at(x + 1, y) - height.at(x - 1, y));
            // Rows count downwards, so the slope towards the top of the picture has the opposite sign.
            const float slopeUp = 0.5f * depth * (height.at(x, y - 1) - height.at(x, y + 1));
            const glm::vec3 normal = glm::normalize(glm::vec3(-slopeRight, -slopeUp, 1.0f));
            setColor(normals, x, y, 0.5f + 0.5f * normal);
        }
    }
    return normals;
}

SSurface floorTiles(int size) {
    const TileableNoise noise(11);
    const int cell = size / 2;
    const glm::vec3 stone(0.80f, 0.74f, 0.63f);
    const glm::vec3 slate(0.16f, 0.21f, 0.28f);
    const glm::vec3 grout(0.30f, 0.29f, 0.27f);
    SSurface surface = emptySurface(size);
    forEachPixel(size, [&](int x, int y, float u, float v) {
        const float grain = noise.fractal(u, v, 8, 5);
        const float tint = 0.9f + 0.2f * cellRandom(x / cell, y / cell, 12);
        const float edge = borderDistance(x, y, cell, cell);
        // Diamond insets of polished slate sit where four tiles meet.
        const float cornerX = static_cast<float>(std::min(x % cell, cell - x % cell));
        const float cornerY = static_cast<float>(std::min(y % cell, cell - y % cell));
        // Positive inside the diamond, where the distances to the nearest vertical and horizontal
        // grid lines add up to less than 0.16 of a cell: 40.96 pixels for a cell of 256.
        const float insetEdge = 0.16f * static_cast<float>(cell) - (cornerX + cornerY);
        const float tile = smoothStep(3.0f, 6.0f, edge);
        const float inset = smoothStep(0.0f, 2.0f, insetEdge);

        const glm::vec3 tileColor = stone * tint * (0.82f + 0.3f * grain);
        const glm::vec3 insetColor = slate * (0.8f + 0.45f * grain);
        // The inset is mixed last so that it covers the grout lines crossing beneath it: at x = y
        // = 0 tile is 0 but inset is 1, which gives slate.
        setColor(surface.diffuse, x, y,
                 glm::mix(glm::mix(grout * (0.8f + 0.4f * grain), tileColor, tile), insetColor, inset));
        const float tileHeight = 0.5f + 0.5f * smoothStep(3.0f, 14.0f, edge) + 0.04f * grain;
        const float insetHeight = 0.75f + 0.25f * smoothStep(0.0f, 8.0f, insetEdge);
        surface.height.at(x, y) = glm::mix(glm::mix(0.0f, tileHeight, tile), insetHeight, inset);
        surface.specular.at(x, y) = glm::mix(glm::mix(0.04f, 0.35f + 0.2f * grain, tile), 0.9f, inset);
    });
    return surface;
}

SSurface bricks(int size) {
    const TileableNoise noise(21);
    const int brickHeight = size / 4;
    const int brickWidth = size / 2;
    const glm::vec3 clay(0.56f, 0.23f, 0.15f);
    const glm::vec3 mortar(0.63f, 0.61f, 0.56f);
    SSurface surface = emptySurface(size);
    forEachPixel(size, [&](int x, int y, float u, float v) {
        const int row = y / brickHeight;
        // Odd rows move by half a brick. Wrapping at size gives a brick cut by the image edge the
        // same column, and so the same tint, on both sides: at size 256, x = 200 becomes 8 and x =
        // 10 becomes 74, both column 0.
        const int shiftedX = (x + (row % 2) * brickWidth / 2) % size;
        const float edge = borderDistance(shiftedX, y, brickWidth, brickHeight);
        const float grain = noise.fractal(u, v, 16, 4);
        const float pits = smoothStep(0.6f, 0.7f, noise.fractal(u, v, 32, 3));
        const float variation = cellRandom(shiftedX / brickWidth, row, 22);
        const float brick = smoothStep(2.5f, 5.0f, edge);

        const glm::vec3 brickColor = clay * (0.75f + 0.5f * variation) * (0.85f + 0.3f * grain) * (1.0f - 0.25f * pits);
        setColor(surface.diffuse, x, y, glm::mix(mortar * (0.85f + 0.3f * grain), brickColor, brick));
        const float brickHeightField = 0.35f + 0.65f * smoothStep(2.5f, 10.0f, edge) - 0.2f * pits + 0.1f * grain;
        surface.height.at(x, y) = glm::mix(0.1f * grain, brickHeightField, brick);
        surface.specular.at(x, y) = glm::mix(0.03f, 0.1f + 0.1f * grain, brick);
    });
    return surface;
}

SSurface metalPanels(int size) {
    const TileableNoise noise(31);
    const int cell = size / 2;
    const float rivetInset = 0.13f * static_cast<float>(cell);
    const glm::vec3 steel(0.55f, 0.58f, 0.62f);
    const glm::vec3 seamColor(0.25f, 0.85f, 1.0f);
    SSurface surface = emptySurface(size);
    surface.glow = Image(size, size, 1);
    forEachPixel(size, [&](int x, int y, float u, float v) {
        const float edge = borderDistance(x, y, cell, cell);
        // Fine streaks along u: few noise cells across, many down.
        const float brushed = noise.fractal(u, v * 16.0f, 4, 3);
        const float tint = 0.9f + 0.15f * cellRandom(x / cell, y / cell, 32);
        const glm::vec2 local(static_cast<float>(x % cell) + 0.5f, static_cast<float>(y % cell) + 0.5f);
        // A panel has four rivets, one near each corner; the quarter of the panel that holds the
        // pixel picks the one to measure against.
        const glm::vec2 nearest(
            local.x < 0.5f * static_cast<float>(cell) ? rivetInset : static_cast<float>(cell) - rivetInset,
            local.y < 0.5f * static_cast<float>(cell) ? rivetInset : static_cast<float>(cell) - rivetInset);
        const float rivetDistance = glm::length(local - nearest) / 5.0f;
        // Hemisphere profile with a radius of 5 pixels: 3 pixels from the centre gives sqrt(1 -
        // 0.36) = 0.8. The test keeps the root's argument positive.
        const float rivet = rivetDistance < 1.0f ? std::sqrt(1.0f - rivetDistance * rivetDistance) : 0.0f;
        const float panel = smoothStep(2.0f, 4.0f, edge);

        setColor(surface.diffuse, x, y, glm::mix(seamColor, steel * tint * (0.8f + 0.35f * brushed), panel));
        surface.height.at(x, y) =
            panel * (0.7f + 0.3f * smoothStep(2.0f, 8.0f, edge)) + 0.25f * rivet + 0.02f * brushed;
        surface.specular.at(x, y) = glm::mix(0.2f, 0.65f + 0.3f * brushed, panel);
        surface.glow->at(x, y) = 1.0f - smoothStep(0.5f, 3.5f, edge);
    });
    return surface;
}

SSurface marble(int size) {
    const TileableNoise noise(41);
    const glm::vec3 stone(0.92f, 0.90f, 0.86f);
    const glm::vec3 veinColor(0.22f, 0.28f, 0.38f);
    SSurface surface = emptySurface(size);
    forEachPixel(size, [&](int x, int y, float u, float v) {
        // The noise shifts the phase of the sine below by up to 1.6 periods, bending straight
        // diagonal bands into veins. Veins lie where the sine crosses zero, twice per period.
        const float warp = noise.fractal(u, v, 3, 4);
        // Whole multiples of u and v keep the veins periodic across the texture's edges.
        const float vein = 1.0f - smoothStep(0.0f, 0.25f, std::abs(std::sin(twoPi * (2.0f * u + v + 1.6f * warp))));
        const float cloud = noise.fractal(u, v, 8, 4);
        setColor(surface.diffuse, x, y, glm::mix(stone * (0.88f + 0.14f * cloud), veinColor, 0.8f * vein));
        surface.height.at(x, y) = 1.0f - 0.4f * vein;
        surface.specular.at(x, y) = 0.85f - 0.35f * vein;
    });
    return surface;
}

Image grateAlpha(int size) {
    const int cell = size / 4;
    const float holeRadius = 0.34f * static_cast<float>(cell);
    Image alpha(size, size, 1);
    forEachPixel(size, [&](int x, int y, float, float) {
        const glm::vec2 local(static_cast<float>(x % cell) + 0.5f, static_cast<float>(y % cell) + 0.5f);
        // Measured from the centre of the cell; the two-pixel ramp around holeRadius softens the
        // rim. At size 256 a cell is 64 pixels and the radius 21.76.
        const float distance = glm::length(local - 0.5f * static_cast<float>(cell));
        alpha.at(x, y) = smoothStep(holeRadius - 1.0f, holeRadius + 1.0f, distance);
    });
    return alpha;
}

} // namespace surfaces
