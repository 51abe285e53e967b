/*
 * Fits shadow cascades to a camera's view and checks the properties that keep shadows steady and
 * sharp. A view volume is taken from the camera matrices, its depth range is split, each slice
 * gets a bounding sphere, and fitAll turns these into one light projection for each cascade. The
 * tests check the splits, the spheres, the texel grid under camera movement, the depth range
 * needed for distant casters, texel size against pixel size, and inputs for which nothing can be
 * fitted.
 */
#include "graphics/renderer/pass/shadow/CascadeFit.h"
#include "graphics/renderer/frame/CFrameScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace CascadeFit;

// Used both for fitting and for turning clip positions into texels; the two must agree or the grid
// checks measure the wrong grid.
constexpr std::uint32_t kMapSize = 2000;
constexpr float kWindowHeight = 768.0f;

struct SCaster {
    glm::vec3 centre;
    float radius;
};

// The application's camera: 45 taken as radians, 4:3, clip planes 0.01 and 1000.
SViewVolume cameraAt(const glm::vec3& eye, const glm::vec3& target) {
    const glm::mat4 view = glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection = glm::perspective(45.0f, 4.0f / 3.0f, 0.01f, 1000.0f);
    SViewVolume volume;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(viewVolumeOf(view, projection, volume));
    return volume;
}

// The light's view depends on its direction alone, so one matrix serves all the cameras below.
const glm::mat4 kSun = CFrameScene::directionalLightView(glm::vec3(-0.35f, -0.85f, -0.4f));

std::array<SCascade, kCascadeCount> fit(const SViewVolume& volume, const SSphere& bound,
                                        const std::vector<SCaster>& casters = {}) {
    std::array<SCascade, kCascadeCount> cascades{};
    // fitAll receives no list. It is given this visitor and passes in its own callback, which is
    // then called with the centre and radius of each caster.
    const auto forEachCaster = [&](auto&& take) {
        for (const SCaster& caster : casters) {
            take(caster.centre, caster.radius);
        }
    };
    // Besides fitting, this checks that all cascades were produced, so callers can index the whole
    // array.
    EXPECT_EQ(fitAll(volume, bound, kSun, kMapSize, forEachCaster, cascades), kCascadeCount);
    return cascades;
}

// Where a world point falls in a cascade's map, in texels.
glm::vec2 texelPosition(const SCascade& cascade, const glm::vec3& point) {
    // The light's projection is orthographic, so w stays 1 and no division is needed. Clip
    // coordinates from -1 to 1 map to 0 to 2000 texels; a clip x of 0 falls at texel 1000.
    const glm::vec4 clip = cascade.viewProjection * glm::vec4(point, 1.0f);
    return (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(kMapSize);
}

// The width of a pixel at a view depth, in world units.
float pixelSize(const SViewVolume& volume, float depth) {
    // The view is 2 * depth * tanHalfY high at that depth and is shared among the window's rows.
    // With this camera's tanHalfY of about 0.558, a pixel at depth 1 is about 0.00145 units wide.
    return 2.0f * depth * volume.tanHalfY / kWindowHeight;
}

// Picks the first cascade that ends beyond the depth, which relies on the cascades being ordered
// from near to far. A depth at or past the last split falls to the last cascade.
const SCascade& cascadeServing(const std::array<SCascade, kCascadeCount>& cascades, float depth) {
    for (const SCascade& cascade : cascades) {
        if (depth < cascade.splitFar) {
            return cascade;
        }
    }
    return cascades.back();
}

TEST(CascadeFitTest, SplitsBlendTheLogarithmicAndTheUniformSplit) {
    for (const glm::vec2& range : {glm::vec2(0.01f, 45.0f), glm::vec2(0.5f, 2000.0f), glm::vec2(0.001f, 0.2f)}) {
        SCOPED_TRACE(testing::Message() << range.x << " to " << range.y);
        const auto splits = splitDistances(range.x, range.y);
        // The ends are compared exactly: the first split is the true near distance, even where the
        // scheme itself starts farther out.
        EXPECT_EQ(splits.front(), range.x);
        EXPECT_EQ(splits.back(), range.y);
        // The scheme starts a hundredth of the range beyond the camera.
        const float start = std::max(range.x, range.y / 100.0f);
        for (std::size_t i = 1; i < kCascadeCount; ++i) {
            const float share = static_cast<float>(i) / kCascadeCount;
            const float logarithmic = start * std::pow(range.y / start, share);
            const float uniform = start + (range.y - start) * share;
            EXPECT_GT(splits[i], splits[i - 1]);
            // Nine tenths of the way from the uniform split to the logarithmic one.
            EXPECT_NEAR(splits[i], uniform + 0.9f * (logarithmic - uniform), 1e-4f * range.y) << "split " << i;
        }
    }
}

TEST(CascadeFitTest, EachSliceLiesInItsSphereWhichKeepsItsSizeAsTheCameraTurns) {
    const SViewVolume volume = cameraAt(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(4.0f, 1.0f, 9.0f));
    for (const glm::vec2& slice : {glm::vec2(0.01f, 1.2f), glm::vec2(2.0f, 8.0f), glm::vec2(8.0f, 45.0f)}) {
        // The sphere's centre lies on the view axis, so a single depth describes it.
        const SSlice sphere = sliceOf(volume, slice.x, slice.y);
        float farthest = 0.0f;
        for (const float depth : {slice.x, slice.y}) {
            for (const glm::vec2& corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(-1, -1)}) {
                // A corner in view space, where the camera sits at the origin and looks down
                // negative z; the slice's width and height grow with depth.
                const glm::vec3 point(corner.x * depth * volume.tanHalfX, corner.y * depth * volume.tanHalfY, -depth);
                farthest = std::max(farthest, glm::distance(point, glm::vec3(0.0f, 0.0f, -sphere.centreDepth)));
            }
        }
        // Together the two bounds pin the farthest corner to the radius within a hundredth of a
        // percent: no corner sticks out, and no map area is spent on a larger sphere.
        EXPECT_LE(farthest, sphere.radius * 1.0001f) << "slice from " << slice.x;
        EXPECT_GE(farthest, sphere.radius * 0.9999f) << "the sphere is no larger than it must be";
    }
    const SSphere bound{glm::vec3(0.0f), 20.0f};
    const auto ahead = fit(volume, bound);
    // The eye is the same and only the target differs. Sizes and splits must match exactly, since
    // a small change of texel size would shift the whole grid and make shadow edges shimmer.
    const auto turned = fit(cameraAt(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(-7.0f, 5.0f, 0.0f)), bound);
    for (std::size_t i = 0; i < kCascadeCount; ++i) {
        EXPECT_EQ(ahead[i].texelSize, turned[i].texelSize) << "cascade " << i;
        EXPECT_EQ(ahead[i].splitFar, turned[i].splitFar) << "cascade " << i;
    }
}

TEST(CascadeFitTest, TexelsStayPutInTheWorldAsTheCameraMoves) {
    const SSphere bound{glm::vec3(-6.0f, 0.0f, 7.0f), 15.0f};
    const auto first = fit(cameraAt(glm::vec3(0.5f, 0.0f, 0.5f), glm::vec3(0.5f, 0.0f, 10.0f)), bound);
    // A sideways walk in steps of a fraction of the nearest cascade's texel.
    for (int step = 1; step <= 5; ++step) {
        // The moves run from 0.0013 to 0.0065 units, small enough to show a map that slides with
        // the camera instead of jumping by whole texels.
        const glm::vec3 side(0.0013f * static_cast<float>(step), 0.0f, 0.0f);
        const auto moved =
            fit(cameraAt(glm::vec3(0.5f, 0.0f, 0.5f) + side, glm::vec3(0.5f, 0.0f, 10.0f) + side), bound);
        for (std::size_t i = 0; i < kCascadeCount; ++i) {
            // Fractions of a texel can be compared only if both maps have the same texel size, so
            // a difference here ends the test.
            ASSERT_EQ(first[i].texelSize, moved[i].texelSize) << "cascade " << i;
            for (const glm::vec3& point : {glm::vec3(0.3f, -1.5f, 2.0f), glm::vec3(-4.0f, 0.2f, 9.0f)}) {
                // If the map moves by whole texels, a fixed world point keeps its fraction: 812.3
                // may become 815.3, but not 815.6. The whole part is free to change.
                const glm::vec2 before = glm::fract(texelPosition(first[i], point));
                const glm::vec2 after = glm::fract(texelPosition(moved[i], point));
                EXPECT_NEAR(before.x, after.x, 0.01f) << "cascade " << i << ", step " << step;
                EXPECT_NEAR(before.y, after.y, 0.01f) << "cascade " << i << ", step " << step;
            }
        }
    }
}

TEST(CascadeFitTest, DepthRangeReachesCastersBetweenTheLightAndTheSlice) {
    const SViewVolume volume = cameraAt(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 10.0f));
    const SSphere bound{glm::vec3(0.0f, 0.0f, 10.0f), 12.0f};
    // The fit without casters is the baseline for the depth ranges compared below.
    const auto alone = fit(volume, bound);
    // A caster far up towards the sun over the nearest slice, and one as far off to the side, out of every column.
    const glm::vec3 towardsSun = -glm::normalize(glm::vec3(-0.35f, -0.85f, -0.4f));
    // Half a unit ahead of the camera puts the point over the nearest slice, and 200 units towards
    // the sun takes it far outside the scene's bound. Its shadow still falls into the slice.
    const glm::vec3 above = volume.position + volume.forward * 0.5f + towardsSun * 200.0f;
    const glm::vec3 aside = above + glm::vec3(500.0f, 0.0f, 0.0f);
    const auto withCasters = fit(volume, bound, {{above, 1.0f}});
    const glm::vec4 clip = withCasters[0].viewProjection * glm::vec4(above, 1.0f);
    EXPECT_GE(clip.z, -1.0f) << "the caster over the slice is inside the depth range";
    EXPECT_LE(clip.z, 1.0f);
    // Caster and slice are about 200 units apart along the light, so a range that holds both must
    // be longer than that.
    EXPECT_GT(withCasters[0].depthRange, 200.0f);
    const auto besideEveryColumn = fit(volume, bound, {{aside, 1.0f}});
    for (std::size_t i = 0; i < kCascadeCount; ++i) {
        // Exact equality shows that a caster outside the columns has no influence; stretching the
        // range for it would only cost depth precision.
        EXPECT_EQ(besideEveryColumn[i].depthRange, alone[i].depthRange) << "a caster beside the columns, cascade " << i;
    }
    // Receivers of the slice stay inside the range.
    const glm::vec3 receiver = volume.position + volume.forward * 0.3f;
    // Reaching back for the caster must not push the slice's own surfaces out at the far end.
    EXPECT_LE(std::abs((withCasters[0].viewProjection * glm::vec4(receiver, 1.0f)).z), 1.0f);
}

TEST(CascadeFitTest, ModelsOfAnySizeFramedByTheCameraGetTexelsNoWiderThanAPixel) {
    for (const float radius : {0.02f, 1.0f, 2.5f, 40.0f, 300.0f}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        const glm::vec3 centre(radius * 3.0f, radius * 0.5f, -radius);
        // The eye is about 2.69 radii from the centre whatever the radius, so the model fills a
        // similar part of the window in each case.
        const SViewVolume volume = cameraAt(centre + glm::vec3(0.0f, radius, 2.5f * radius), centre);
        const auto cascades = fit(volume, SSphere{centre, radius});
        const float distance = glm::distance(volume.position, centre);
        // These depths span the front, middle and back of the model. At radius 1 they are about
        // 1.99, 2.69 and 3.39.
        for (const float depth : {distance - 0.7f * radius, distance, distance + 0.7f * radius}) {
            EXPECT_LE(cascadeServing(cascades, depth).texelSize, pixelSize(volume, depth)) << "depth " << depth;
        }
    }
}

TEST(CascadeFitTest, InTheShowcaseTexelsAreNoWiderThanTwoPixelsFromHalfAUnitOn) {
    // The showcase's courtyard, seen from its start, and the far end of each cascade, where texels are smallest.
    const SViewVolume volume = cameraAt(glm::vec3(0.5f, 0.0f, 0.5f), glm::vec3(0.5f, 0.0f, 10.0f));
    const auto cascades = fit(volume, SSphere{glm::vec3(-6.0f, 0.0f, 7.0f), 15.0f});
    // Steps of ten percent sample near depths more closely, where a pixel covers the least and the
    // limit is hardest to meet.
    for (float depth = 0.5f; depth < cascades.back().splitFar; depth *= 1.1f) {
        EXPECT_LE(cascadeServing(cascades, depth).texelSize, 2.0f * pixelSize(volume, depth)) << "depth " << depth;
    }
    // The last cascade is left out because this stricter limit is checked just before a change to
    // the next one.
    for (std::size_t i = 0; i + 1 < kCascadeCount; ++i) {
        // Slightly inside the split, since cascadeServing gives the split distance itself to the
        // next cascade.
        const float end = cascades[i].splitFar * 0.99f;
        EXPECT_LE(cascades[i].texelSize, pixelSize(volume, end)) << "end of cascade " << i;
    }
}

TEST(CascadeFitTest, NothingIsFittedWithoutAViewABoundOrALightDirection) {
    std::array<SCascade, kCascadeCount> cascades{};
    // A visitor that never calls back, which stands for a scene without casters.
    const auto none = [](auto&&) {};
    const SViewVolume volume = cameraAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(fitAll(volume, SSphere{}, kSun, kMapSize, none, cascades), 0u) << "an empty scene";
    // The nearest point of this sphere is 4999 units away, while the camera's far plane is at
    // 1000, so no depth range is left to split.
    EXPECT_EQ(fitAll(volume, SSphere{glm::vec3(0.0f, 0.0f, 5000.0f), 1.0f}, kSun, kMapSize, none, cascades), 0u)
        << "a scene beyond the far plane";
    // A zero vector cannot be normalised into a direction, so there is no light view to fit to;
    // fitAll reports this by fitting 0 cascades.
    const glm::mat4 noDirection = CFrameScene::directionalLightView(glm::vec3(0.0f));
    EXPECT_EQ(fitAll(volume, SSphere{glm::vec3(0.0f), 5.0f}, noDirection, kMapSize, none, cascades), 0u)
        << "a light without direction";
    SViewVolume unchanged;
    // An orthographic view does not widen with depth, so it has no half-angle tangents for the
    // slices to be built from.
    EXPECT_FALSE(viewVolumeOf(glm::mat4(1.0f), glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f), unchanged))
        << "an orthographic camera";
}

} // namespace
