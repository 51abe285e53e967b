#include "graphics/renderer/frame/CLightTiles.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Lights binned for a view from the origin down -z, 1 radian high and square pixels.
CLightTiles binLookingDownMinusZ(const std::vector<SFramePointLight>& lights, std::uint32_t width, std::uint32_t height,
                                 float farPlane) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection = glm::perspective(1.0f, static_cast<float>(width) / height, 0.1f, farPlane);
    CLightTiles tiles;
    tiles.build(lights, view, projection, width, height);
    return tiles;
}

// Every point of a sphere in front of the camera projects into the light's rectangle, the rectangle is no larger than
// the sphere's image (rounded out to whole pixels), and the rectangle of a sphere that holds the camera is the whole
// screen.
TEST(CLightTilesTest, ScreenRectangleHoldsTheWholeSphereAndLittleMore) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 2.0f, 5.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection = glm::perspective(1.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    const glm::vec2 screen(320.0f, 240.0f);
    struct Case {
        glm::vec3 centre;
        float radius;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 0.0f}, 1.0f}, Case{{3.0f, -1.0f, -4.0f}, 2.5f},
                          Case{{-2.0f, 1.0f, 3.0f}, 0.5f}, Case{{1.0f, 0.5f, 3.5f}, 1.2f}}) {
        CLightTiles::SRect rect;
        ASSERT_TRUE(CLightTiles::screenRect(view, projection, c.centre, c.radius, 320, 240, rect));
        glm::vec2 lowest(screen);
        glm::vec2 highest(0.0f);
        constexpr int kSteps = 100;
        for (int step = 0; step < kSteps * kSteps; ++step) {
            const float polar = static_cast<float>(step % kSteps) / (kSteps - 1) * glm::pi<float>();
            const float azimuth = static_cast<float>(step / kSteps) / kSteps * glm::two_pi<float>();
            const glm::vec3 point =
                c.centre + c.radius * glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                                std::sin(polar) * std::sin(azimuth));
            const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
            const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
            ASSERT_GT(clip.w, 0.0f);
            const glm::vec2 onScreen = glm::clamp(pixel, glm::vec2(0.0f), screen);
            lowest = glm::min(lowest, onScreen);
            highest = glm::max(highest, onScreen);
            EXPECT_GE(onScreen.x, static_cast<float>(rect.x0));
            EXPECT_LE(onScreen.x, static_cast<float>(rect.x1));
            EXPECT_GE(onScreen.y, static_cast<float>(rect.y0));
            EXPECT_LE(onScreen.y, static_cast<float>(rect.y1));
        }
        EXPECT_GT(static_cast<float>(rect.x0), lowest.x - 1.5f) << c.centre.x << ", " << c.centre.z;
        EXPECT_LT(static_cast<float>(rect.x1), highest.x + 1.5f) << c.centre.x << ", " << c.centre.z;
        EXPECT_GT(static_cast<float>(rect.y0), lowest.y - 1.5f) << c.centre.x << ", " << c.centre.z;
        EXPECT_LT(static_cast<float>(rect.y1), highest.y + 1.5f) << c.centre.x << ", " << c.centre.z;
    }
    CLightTiles::SRect around;
    ASSERT_TRUE(CLightTiles::screenRect(view, projection, glm::vec3(0.0f, 2.0f, 4.0f), 3.0f, 320, 240, around));
    EXPECT_EQ(around.x0, 0u);
    EXPECT_EQ(around.y0, 0u);
    EXPECT_EQ(around.x1, 320u);
    EXPECT_EQ(around.y1, 240u);
}

// A hundred thousand lights around the camera would make lists of every light in every tile: the lists are cut, and
// bad lights are culled rather than binned.
TEST(CLightTilesTest, ListsStayBoundedAndBadLightsAreCulled) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<SFramePointLight> lights(100000, SFramePointLight{glm::vec3(0.0f), 5.0f, glm::vec3(1.0f), 1.0f});
    lights[0].radius = nan;
    lights[1].radius = -2.0f;
    lights[2].intensity = 0.0f;
    lights[3].color.g = infinity;
    lights[4].position.x = nan;
    lights[5].radius = infinity;
    lights[6].color.b = -1.0f;
    const CLightTiles tiles = binLookingDownMinusZ(lights, 64, 64, 100.0f);
    EXPECT_EQ(tiles.getCulledLights(), 7u);
    EXPECT_EQ(tiles.getBinnedLights(), lights.size() - 7);
    // Every light spans the same cells, whose lists are all full.
    const std::size_t cells = tiles.getEntries().size() / CLightTiles::kMaxLightsPerCell;
    EXPECT_EQ(tiles.getEntries().size(), cells * CLightTiles::kMaxLightsPerCell);
    EXPECT_GE(cells, 16u);
    EXPECT_LE(cells, 16u * CLightTiles::kDepthSlices);
    EXPECT_EQ(tiles.getDroppedEntries(), cells * (lights.size() - 7 - CLightTiles::kMaxLightsPerCell));
}

// Every point within a light's reach, in view and in front of the camera, falls in a cell that lists the light; and
// the cells that list it are the cells its sphere reaches, not its whole box of tiles and slices: a sphere's box has
// corners the sphere does not reach.
TEST(CLightTilesTest, CellsListALightWhereverItsSphereReachesAndLittleElse) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f, 2.0f, 6.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection = glm::perspective(0.9f, 4.0f / 3.0f, 0.05f, 100.0f);
    constexpr std::uint32_t kScreenWidth = 320;
    constexpr std::uint32_t kScreenHeight = 240;
    const std::vector<SFramePointLight> lights = {
        SFramePointLight{glm::vec3(0.0f), 1.5f, glm::vec3(1.0f), 1.0f},
        SFramePointLight{glm::vec3(2.5f, -0.5f, -6.0f), 4.0f, glm::vec3(1.0f), 1.0f},
        SFramePointLight{glm::vec3(-1.0f, 1.5f, 4.5f), 1.2f, glm::vec3(1.0f), 1.0f},
        // Around the camera: it reaches every tile.
        SFramePointLight{glm::vec3(0.0f, 2.0f, 5.5f), 2.0f, glm::vec3(1.0f), 1.0f}};
    CLightTiles tiles;
    tiles.build(lights, view, projection, kScreenWidth, kScreenHeight);
    ASSERT_EQ(tiles.getBinnedLights(), lights.size());
    const auto lists = [&](std::size_t cell, std::uint32_t light) {
        const std::uint32_t first = tiles.getTileRanges()[cell * 2];
        const std::uint32_t count = tiles.getTileRanges()[cell * 2 + 1];
        const auto begin = tiles.getEntries().begin() + first;
        return std::find(begin, begin + count, light) != begin + count;
    };
    std::size_t listing = 0;
    for (std::size_t cell = 0; cell < tiles.getTileRanges().size() / 2; ++cell) {
        listing += lists(cell, 0) ? 1 : 0;
    }
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::size_t tested = 0;
    for (std::uint32_t light = 0; light < lights.size(); ++light) {
        for (int sample = 0; sample < 20000; ++sample) {
            // Points on and inside the sphere, more of them near its surface.
            const glm::vec3 direction =
                glm::normalize(glm::vec3(random(), random(), random()) * 2.0f - 1.0f + glm::vec3(1e-6f));
            const float distance = lights[light].radius * 0.9999f * std::sqrt(std::sqrt(random()));
            const glm::vec3 point = lights[light].position + direction * distance;
            const glm::vec4 clip = projection * view * glm::vec4(point, 1.0f);
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            if (clip.w < 0.05f || std::abs(ndc.x) >= 1.0f || std::abs(ndc.y) >= 1.0f) {
                continue;
            }
            const auto column =
                static_cast<std::uint32_t>((ndc.x * 0.5f + 0.5f) * kScreenWidth) / CLightTiles::kTileSize;
            const auto row = static_cast<std::uint32_t>((ndc.y * 0.5f + 0.5f) * kScreenHeight) / CLightTiles::kTileSize;
            const float depth = -(view * glm::vec4(point, 1.0f)).z;
            ASSERT_TRUE(lists(tiles.cellOf(column, row, CLightTiles::sliceOf(depth)), light))
                << "light " << light << " at " << point.x << ", " << point.y << ", " << point.z;
            ++tested;
        }
    }
    EXPECT_GT(tested, 40000u);
    // The first light's box: its rectangle's tiles times the slices of its depth range.
    CLightTiles::SRect rect;
    ASSERT_TRUE(CLightTiles::screenRect(view, projection, lights[0].position, lights[0].radius, kScreenWidth,
                                        kScreenHeight, rect));
    const float depth = glm::length(glm::vec3(0.0f, 2.0f, 6.0f));
    const std::size_t boxTiles =
        static_cast<std::size_t>((rect.x1 - 1) / CLightTiles::kTileSize - rect.x0 / CLightTiles::kTileSize + 1) *
        ((rect.y1 - 1) / CLightTiles::kTileSize - rect.y0 / CLightTiles::kTileSize + 1);
    const std::size_t boxCells =
        boxTiles * (CLightTiles::sliceOf(depth + 1.5f) - CLightTiles::sliceOf(depth - 1.5f) + 1);
    EXPECT_LT(listing * 100, boxCells * 85) << "of " << boxCells;
}

// Lights far larger than the scene, one of them too large for the square of its radius to fit a float, hold the eye:
// each reaches every cell, and cutting their spheres down to the cells makes no infinities or NaN of them.
TEST(CLightTilesTest, EnormousLightsReachEveryCell) {
    const CLightTiles tiles =
        binLookingDownMinusZ({SFramePointLight{glm::vec3(0.0f, 0.0f, -10.0f), 1e30f, glm::vec3(1.0f), 1.0f},
                              SFramePointLight{glm::vec3(1e30f, 2e30f, -3e30f), 3e38f, glm::vec3(1.0f), 1.0f}},
                             64, 48, 100.0f);
    ASSERT_EQ(tiles.getBinnedLights(), 2u);
    const std::vector<std::uint32_t>& ranges = tiles.getTileRanges();
    ASSERT_EQ(ranges.size(), 2u * 4u * 3u * CLightTiles::kDepthSlices);
    for (std::size_t cell = 0; cell < ranges.size() / 2; ++cell) {
        ASSERT_EQ(ranges[cell * 2 + 1], 2u) << "cell " << cell;
    }
}

// Two lights on the same line of sight, one near and one far: the cell of a surface near the first lists only it.
TEST(CLightTilesTest, DepthSlicesSeparateLightsAlongTheView) {
    const CLightTiles tiles =
        binLookingDownMinusZ({SFramePointLight{glm::vec3(0.0f, 0.0f, -3.0f), 1.0f, glm::vec3(1.0f), 1.0f},
                              SFramePointLight{glm::vec3(0.0f, 0.0f, -60.0f), 1.0f, glm::vec3(1.0f), 1.0f}},
                             64, 64, 1000.0f);
    const auto countAt = [&](float distance) {
        // The tile at the centre of the screen (column 2, row 2 of 4 x 4).
        const std::size_t cell = tiles.cellOf(2, 2, CLightTiles::sliceOf(distance));
        return tiles.getTileRanges()[cell * 2 + 1];
    };
    EXPECT_EQ(countAt(3.0f), 1u);
    EXPECT_EQ(countAt(2.1f), 1u);
    EXPECT_EQ(countAt(60.0f), 1u);
    EXPECT_EQ(countAt(20.0f), 0u);
    EXPECT_EQ(countAt(0.2f), 0u);
}

} // namespace
