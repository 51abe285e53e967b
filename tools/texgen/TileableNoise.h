#pragma once

#include <cstdint>

// Value noise that repeats over the unit square, so textures made from it tile without seams.
class TileableNoise {
public:
    explicit TileableNoise(std::uint32_t seed) : seed(seed) {}

    // Noise in 0..1 at (u, v) with `cells` lattice cells across the unit square.
    float value(float u, float v, int cells) const;
    // Sum of octaves, each with twice the cells and half the weight, scaled back to 0..1.
    float fractal(float u, float v, int cells, int octaves) const;

private:
    float lattice(int x, int y, int cells) const;

    std::uint32_t seed;
};
