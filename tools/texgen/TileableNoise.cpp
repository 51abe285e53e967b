/*
 * Interpolates between pseudo-random values on a lattice. fractal() adds up value() on ever finer
 * lattices, and value() blends four lattice() results, whose coordinates wrap at the cell count
 * before hashing; that wrap makes the noise tile.
 */
#include "TileableNoise.h"

#include <cmath>

namespace {

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// The slope is 0 at both ends, so no crease shows at cell borders.
float smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float TileableNoise::lattice(int x, int y, int cells) const {
    const auto wrap = [cells](int i) { return static_cast<std::uint32_t>(((i % cells) + cells) % cells); };
    // Adding the cell count to the seed changes the hash input from octave to octave.
    return static_cast<float>(hash(wrap(x), wrap(y), seed + static_cast<std::uint32_t>(cells)) & 0xffffu) / 65535.0f;
}

float TileableNoise::value(float u, float v, int cells) const {
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(cells);
    // floor() rather than a plain cast, so that negative coordinates also leave a fraction in
    // 0..1.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0));
    const float fy = smooth(y - static_cast<float>(y0));
    const float top = lattice(x0, y0, cells) + fx * (lattice(x0 + 1, y0, cells) - lattice(x0, y0, cells));
    const float bottom =
        lattice(x0, y0 + 1, cells) + fx * (lattice(x0 + 1, y0 + 1, cells) - lattice(x0, y0 + 1, cells));
    return top + fy * (bottom - top);
}

float TileableNoise::fractal(float u, float v, int cells, int octaves) const {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * value(u, v, cells << octave);
        total += weight;
        weight *= 0.5f;
    }
    // octaves must be at least 1, or total is 0. Three octaves divide by 1.75.
    return sum / total;
}
