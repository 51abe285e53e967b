/*
 * Checks when a shadow drawing may be reused. Each frame fills the caster list that beginFrame
 * returns, then isCurrent compares it, the light and the revision with what markDrawn recorded.
 * The fixture records one drawing in SetUp, and the tests repeat or alter its inputs.
 */
#include "graphics/renderer/CShadowCache.h"

#include "graphics/resource/CTexture.h"

#include <gtest/gtest.h>

namespace {

// Rotation and scale keep their defaults, so casters differ only where a test changes them.
SShadowCaster caster(std::int64_t index, const glm::vec3& position) {
    SShadowCaster placed;
    placed.index = index;
    placed.position = position;
    return placed;
}

// Draws once with two casters, then asks whether a frame with the given change can reuse the drawing.
class ShadowCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillFrame(kFirst, kSecond);
        cache.markDrawn(kLight, kRevision);
    }

    void fillFrame(const SShadowCaster& first, const SShadowCaster& second) {
        std::vector<SShadowCaster>& casters = cache.beginFrame();
        casters.push_back(first);
        casters.push_back(second);
    }

    const SShadowCaster kFirst = caster(0, glm::vec3(1.0f, 0.0f, 0.0f));
    const SShadowCaster kSecond = caster(3, glm::vec3(0.0f, 2.0f, 0.0f));
    // The first three values are the light's position and the fourth its reach, as the cases below
    // vary them.
    const glm::vec4 kLight{1.0f, 2.0f, 3.0f, 9.0f};
    const std::uint64_t kRevision = 7;
    CShadowCache cache;
};

TEST_F(ShadowCacheTest, NothingDrawnYetIsNeverCurrent) {
    CShadowCache fresh;
    fresh.beginFrame();
    // Zero light, zero revision and no casters could equal a fresh cache's initial values, so
    // matching inputs alone must not count as a drawing.
    EXPECT_FALSE(fresh.isCurrent(glm::vec4(0.0f), 0));
}

TEST_F(ShadowCacheTest, SameLightCastersAndRevisionReuseTheDrawing) {
    fillFrame(kFirst, kSecond);
    EXPECT_TRUE(cache.isCurrent(kLight, kRevision));
}

TEST_F(ShadowCacheTest, AnyChangeOfLightCastersOrRevisionDrawsAgain) {
    SShadowCaster turned = kSecond;
    turned.rotation.y = 0.5f;
    SShadowCaster rescaled = kSecond;
    rescaled.scale.x = 2.0f;
    const SShadowCaster moved = caster(3, glm::vec3(0.0f, 2.5f, 0.0f));
    // Same position but index 4 instead of 3, so only the index can tell them apart.
    const SShadowCaster other = caster(4, kSecond.position);
    const struct {
        const char* name;
        SShadowCaster second;
        glm::vec4 light;
        std::uint64_t revision;
    } cases[] = {
        {"a caster moved", moved, kLight, kRevision},
        {"a caster turned", turned, kLight, kRevision},
        {"a caster was rescaled", rescaled, kLight, kRevision},
        {"another object in its place", other, kLight, kRevision},
        {"the light moved", kSecond, glm::vec4(1.0f, 2.0f, 3.5f, 9.0f), kRevision},
        {"the light's reach changed", kSecond, glm::vec4(1.0f, 2.0f, 3.0f, 8.0f), kRevision},
        {"a GPU object was rebuilt", kSecond, kLight, kRevision + 1},
    };
    // Nothing is marked as drawn in the loop, so each case is held against the drawing from SetUp.
    for (const auto& change : cases) {
        fillFrame(kFirst, change.second);
        EXPECT_FALSE(cache.isCurrent(change.light, change.revision)) << change.name;
    }
    // The remaining caster matches the first recorded one, so the number of casters has to count
    // too.
    cache.beginFrame().push_back(kFirst);
    EXPECT_FALSE(cache.isCurrent(kLight, kRevision)) << "a caster left the light's reach";
}

TEST_F(ShadowCacheTest, ANewTargetHoldsNoDrawing) {
    cache.setTarget(std::make_shared<CTexture>());
    // The inputs equal those recorded in SetUp, which leaves the new target as the only reason to
    // draw again.
    fillFrame(kFirst, kSecond);
    EXPECT_FALSE(cache.isCurrent(kLight, kRevision));
}

} // namespace
