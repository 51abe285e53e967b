#include "graphics/renderer/pass/shadow/CubeFaceSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A 90-degree view (projection scale 1) of 512 pixels' height: a light of radius 1 at distance 1 spans 256 pixels
// from its centre to its edge, and wants 512 texels a face side.
constexpr float kScale = 1.0f;
constexpr std::uint32_t kHeight = 512;

std::uint32_t sideOf(float radius, float distance, std::uint32_t held = 0) {
    return CubeFaceSize::choose(CubeFaceSize::wantedTexels(radius, distance, kScale, kHeight), held);
}

TEST(CubeFaceSizeTest, FacesHaveTheTexelsOfTheLightsPixelsWithinTheAllowedSides) {
    const struct {
        float radius;
        float distance;
        std::uint32_t side;
    } cases[] = {
        {1.0f, 0.5f, 1024},  // 1024 texels
        {1.0f, 1.0f, 512},   // 512
        {1.0f, 1.5f, 512},   // 341
        {1.0f, 2.0f, 256},   // 256
        {1.0f, 3.0f, 256},   // 171
        {1.0f, 5.0f, 256},   // 102: never below the smallest side
        {1.0f, 100.0f, 256}, // 5
        {10.0f, 1.0f, 1024}, // the camera inside a large light: never above the largest
        {4.0f, 8.0f, 256},   // twice the radius at twice the distance looks the same
        {1.0f, 0.0f, 1024},  // at the light's centre
        {1.0f, -1.0f, 1024}, // no positive distance
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sideOf(c.radius, c.distance), c.side) << "radius " << c.radius << ", distance " << c.distance;
    }
    EXPECT_EQ(CubeFaceSize::choose(std::numeric_limits<float>::quiet_NaN(), 0), 1024u);
    EXPECT_EQ(CubeFaceSize::choose(std::numeric_limits<float>::infinity(), 256), 1024u);
}

// A held side changes only when the wanted texels leave its range (half the side up to the side) by a clear margin.
TEST(CubeFaceSizeTest, AHeldSideChangesOnlyWhenTheWantedTexelsLeaveItsRangeByTheMargin) {
    const struct {
        float texels;
        std::uint32_t held;
        std::uint32_t side;
    } cases[] = {
        {600.0f, 512, 512},   {620.0f, 512, 1024}, {220.0f, 512, 512}, {210.0f, 512, 256},
        {440.0f, 1024, 1024}, {420.0f, 1024, 512}, {300.0f, 256, 256}, {310.0f, 256, 512},
        {600.0f, 0, 1024},    {300.0f, 7, 512}, // no side held, or one that is not a face side
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CubeFaceSize::choose(c.texels, c.held), c.side) << c.texels << " texels, holding " << c.held;
    }
}

// A light that moves slowly away and back, its wanted texels wavering around a boundary, changes its side once each
// way instead of at every crossing.
TEST(CubeFaceSizeTest, ALightWaveringAtABoundaryKeepsItsSide) {
    std::uint32_t side = 0;
    int changes = 0;
    std::vector<float> distances;
    for (int step = 0; step <= 40; ++step) {
        distances.push_back(0.8f + 0.02f * static_cast<float>(step) + 0.06f * std::sin(static_cast<float>(step)));
    }
    for (int step = 40; step >= 0; --step) {
        distances.push_back(distances[static_cast<std::size_t>(step)]);
    }
    for (const float distance : distances) {
        const std::uint32_t next = sideOf(1.0f, distance, side);
        changes += side != 0 && next != side ? 1 : 0;
        side = next;
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(side, 1024u);
}

} // namespace
