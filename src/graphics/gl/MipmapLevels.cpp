#include "graphics/gl/MipmapLevels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kByteValues = 256;

constexpr int kEncodeCells = 4096;

struct SSrgbTables {
    // Linear light of each 8-bit sRGB value.
    std::array<float, kByteValues> linear{};
    // Linear light half-way between consecutive 8-bit values: the nearest value to a light lies between two.
    std::array<float, kByteValues - 1> boundaries{};
    // The nearest value to the lowest light of each of kEncodeCells equal cells of [0, 1]. A cell is narrower than
    // the narrowest gap between boundaries, so the light's own value is this one or the next.
    std::array<std::uint8_t, kEncodeCells + 1> cellStart{};

    SSrgbTables() {
        for (int value = 0; value < kByteValues; ++value) {
            const float encoded = static_cast<float>(value) / 255.0f;
            linear[value] = encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
        }
        for (int value = 0; value + 1 < kByteValues; ++value) {
            boundaries[value] = 0.5f * (linear[value] + linear[value + 1]);
        }
        for (int cell = 0; cell <= kEncodeCells; ++cell) {
            const float light = static_cast<float>(cell) / kEncodeCells;
            cellStart[cell] = static_cast<std::uint8_t>(std::upper_bound(boundaries.begin(), boundaries.end(), light) -
                                                        boundaries.begin());
        }
    }

    // light lies in [0, 1]: it is an average of table entries.
    std::uint8_t encode(float light) const {
        std::uint8_t value = cellStart[static_cast<int>(light * kEncodeCells)];
        if (value + 1 < kByteValues && light >= boundaries[value]) {
            ++value;
        }
        return value;
    }
};

const SSrgbTables& srgbTables() {
    static const SSrgbTables tables;
    return tables;
}

} // namespace

SMipmapLevel nextMipmapLevel(const std::uint8_t* texels, std::uint32_t width, std::uint32_t height,
                             std::uint32_t channels, std::uint32_t srgbChannels) {
    SMipmapLevel level;
    level.width = std::max(width / 2, 1u);
    level.height = std::max(height / 2, 1u);
    level.texels.resize(std::size_t{level.width} * level.height * channels);
    const SSrgbTables& srgb = srgbTables();
    auto texelAt = [&](std::uint32_t x, std::uint32_t y) { return texels + (std::size_t{y} * width + x) * channels; };
    std::uint8_t* out = level.texels.data();
    for (std::uint32_t y = 0; y < level.height; ++y) {
        const std::uint32_t top = std::min(2 * y, height - 1);
        const std::uint32_t bottom = std::min(2 * y + 1, height - 1);
        for (std::uint32_t x = 0; x < level.width; ++x) {
            const std::uint32_t left = std::min(2 * x, width - 1);
            const std::uint32_t right = std::min(2 * x + 1, width - 1);
            const std::uint8_t* block[4] = {texelAt(left, top), texelAt(right, top), texelAt(left, bottom),
                                            texelAt(right, bottom)};
            for (std::uint32_t channel = 0; channel < channels; ++channel) {
                if (channel < srgbChannels) {
                    float light = 0.0f;
                    for (const std::uint8_t* texel : block) {
                        light += srgb.linear[texel[channel]];
                    }
                    *out++ = srgb.encode(0.25f * light);
                } else {
                    unsigned sum = 2;
                    for (const std::uint8_t* texel : block) {
                        sum += texel[channel];
                    }
                    *out++ = static_cast<std::uint8_t>(sum / 4);
                }
            }
        }
    }
    return level;
}
