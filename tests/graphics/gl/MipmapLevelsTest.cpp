/*
 * Checks the computation of one mipmap level from the level above it, without a GL context.
 * Channels marked as sRGB are averaged as light and encoded again, the others as plain numbers. A
 * table covers shapes and channel mixes; two loops then go through all sRGB values and all pairs
 * of them, the pairs being compared with a separate search.
 */
#include "graphics/gl/MipmapLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(MipmapLevelsTest, EachTexelAveragesTheBlockItCovers) {
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t channels;
        // Counts the leading channels that hold sRGB colour; those after them are plain values. 4
        // channels with 3 of them sRGB mean colour plus an alpha that is averaged as it is.
        std::uint32_t srgbChannels;
        std::vector<std::uint8_t> texels;
        std::uint32_t expectedWidth;
        std::uint32_t expectedHeight;
        std::vector<std::uint8_t> expected;
    };
    // In the two-channel case the first channel of the left block gives (0 + 4 + 8 + 8) / 4 = 5
    // and that of the right block (10 + 10 + 30 + 50) / 4 = 25. Halves round up: an alpha of 0 and
    // 255 gives 127.5, stored as 128.
    const Case cases[] = {
        {"2x2 values, rounded", 2, 2, 1, 0, {0, 1, 1, 1}, 1, 1, {1}},
        {"4x2 two channels",
         4,
         2,
         2,
         0,
         {0, 100, 4, 100, 10, 0, 10, 0, 8, 100, 8, 100, 30, 0, 50, 0},
         2,
         1,
         {5, 100, 25, 0}},
        // Black and white average to half the light, which sRGB encodes as 188, not 128.
        {"sRGB colour as light", 2, 2, 3, 3, {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255}, 1, 1, {188, 188, 188}},
        {"sRGB colour, alpha as it is", 2, 1, 4, 3, {0, 0, 0, 0, 255, 255, 255, 255}, 1, 1, {188, 188, 188, 128}},
        {"odd width: the last column is left out", 3, 1, 1, 0, {10, 20, 90}, 1, 1, {15}},
        {"one texel high", 4, 1, 1, 0, {0, 2, 4, 8}, 2, 1, {1, 6}},
        {"one texel wide", 1, 4, 1, 0, {0, 2, 4, 8}, 1, 2, {1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SMipmapLevel level = nextMipmapLevel(c.texels.data(), c.width, c.height, c.channels, c.srgbChannels);
        EXPECT_EQ(level.width, c.expectedWidth);
        EXPECT_EQ(level.height, c.expectedHeight);
        EXPECT_EQ(level.texels, c.expected);
    }
}

TEST(MipmapLevelsTest, EverySrgbValueSurvivesAnAverageOfItself) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const std::vector<std::uint8_t> texels = {byte, byte, byte, byte};
        EXPECT_EQ(nextMipmapLevel(texels.data(), 2, 2, 1, 1).texels, std::vector<std::uint8_t>{byte}) << value;
    }
}

double srgbToLight(int value) {
    const double encoded = value / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Every pair of values averaged as light, against the sRGB value nearest to that light found by plain search.
TEST(MipmapLevelsTest, AnAverageOfTwoSrgbValuesEncodesToTheNearestValue) {
    int mismatches = 0;
    std::string first;
    for (int a = 0; a < 256; ++a) {
        // Starting at a leaves out mirrored pairs, since an average does not depend on the order.
        for (int b = a; b < 256; ++b) {
            const double light = 0.5 * (srgbToLight(a) + srgbToLight(b));
            int nearest = 0;
            for (int value = 1; value < 256; ++value) {
                if (std::abs(srgbToLight(value) - light) < std::abs(srgbToLight(nearest) - light)) {
                    nearest = value;
                }
            }
            // Both rows hold a and b, so the 2 x 2 block averages to the mean of the two.
            const std::vector<std::uint8_t> texels = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                                      static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
            const int encoded = nextMipmapLevel(texels.data(), 2, 2, 1, 1).texels[0];
            // Float rounding may pick the other neighbour when the light lies on the boundary between the two.
            const double margin =
                std::abs(std::abs(srgbToLight(encoded) - light) - std::abs(srgbToLight(nearest) - light));
            // The increment stands last in the chain, so it runs only for a real mismatch: all are
            // counted, but only the first is described.
            if (encoded != nearest && margin > 1e-6 && mismatches++ == 0) {
                first = std::to_string(a) + " and " + std::to_string(b) + " encode to " + std::to_string(encoded) +
                        ", nearest is " + std::to_string(nearest);
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "first: " << first;
}

} // namespace
