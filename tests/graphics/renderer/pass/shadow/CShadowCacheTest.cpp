/*
 * Decides whether a shadow map drawn earlier can be used again. A frame fills its caster list
 * through beginFrame, isCurrent compares that list, the light matrix and a revision with the last
 * drawing, and markDrawn records them as the new drawing. Setting a target discards the record,
 * and a cache split into parts keeps one record for each part.
 */
#include "graphics/renderer/pass/shadow/CShadowCache.h"

#include "graphics/gl/CTexture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

// A light's view and projection: the light's place and its reach.
glm::mat4 lightMatrix(const glm::vec3& position, float reach) {
    // The translation is applied first and the projection after it, so a change of either position
    // or reach yields a different matrix.
    return glm::translate(glm::perspective(1.5f, 1.0f, 0.01f, reach), -position);
}

// Rotation and scale keep their defaults, so tests that need them changed set them on a copy.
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
        // markDrawn records the casters of the current frame, so the list has to be filled before
        // it.
        cache.markDrawn(0, kLight, kRevision);
    }

    // beginFrame returns the frame's list by reference, and it starts empty: refilling it with the
    // same two casters must compare equal to the drawing, not give four entries.
    void fillFrame(const SShadowCaster& first, const SShadowCaster& second) {
        std::vector<SShadowCaster>& casters = cache.beginFrame();
        casters.push_back(first);
        casters.push_back(second);
    }

    const SShadowCaster kFirst = caster(0, glm::vec3(1.0f, 0.0f, 0.0f));
    const SShadowCaster kSecond = caster(3, glm::vec3(0.0f, 2.0f, 0.0f));
    const glm::mat4 kLight = lightMatrix(glm::vec3(1.0f, 2.0f, 3.0f), 9.0f);
    const std::uint64_t kRevision = 7;
    CShadowCache cache;
};

TEST_F(ShadowCacheTest, NothingDrawnYetIsNeverCurrent) {
    CShadowCache fresh;
    fresh.beginFrame();
    // No casters, a zero matrix and revision 0 could equal a blank record, so the cache must know
    // that nothing was drawn rather than rely on the comparison.
    EXPECT_FALSE(fresh.isCurrent(0, glm::mat4(0.0f), 0));
}

TEST_F(ShadowCacheTest, SameLightCastersAndRevisionReuseTheDrawing) {
    fillFrame(kFirst, kSecond);
    EXPECT_TRUE(cache.isCurrent(0, kLight, kRevision));
}

TEST_F(ShadowCacheTest, AnyChangeOfLightCastersOrRevisionDrawsAgain) {
    SShadowCaster turned = kSecond;
    turned.rotation.y = 0.5f;
    SShadowCaster rescaled = kSecond;
    rescaled.scale.x = 2.0f;
    const SShadowCaster moved = caster(3, glm::vec3(0.0f, 2.5f, 0.0f));
    // Same position as the second caster but another index: identity counts as well as placement,
    // since a different object casts a different shadow.
    const SShadowCaster other = caster(4, kSecond.position);
    const struct {
        const char* name;
        SShadowCaster second;
        glm::mat4 light;
        std::uint64_t revision;
    } cases[] = {
        {"a caster moved", moved, kLight, kRevision},
        {"a caster turned", turned, kLight, kRevision},
        {"a caster was rescaled", rescaled, kLight, kRevision},
        {"another object in its place", other, kLight, kRevision},
        {"the light moved", kSecond, lightMatrix(glm::vec3(1.0f, 2.0f, 3.5f), 9.0f), kRevision},
        {"the light's reach changed", kSecond, lightMatrix(glm::vec3(1.0f, 2.0f, 3.0f), 8.0f), kRevision},
        {"a GPU object was rebuilt", kSecond, kLight, kRevision + 1},
    };
    // markDrawn is not called in this loop, so each case is compared with the drawing from SetUp
    // and not with the case before it.
    for (const auto& change : cases) {
        fillFrame(kFirst, change.second);
        EXPECT_FALSE(cache.isCurrent(0, change.light, change.revision)) << change.name;
    }
    // The remaining caster is unchanged, but the list is shorter; the old map still holds the
    // shadow of the one that left.
    cache.beginFrame().push_back(kFirst);
    EXPECT_FALSE(cache.isCurrent(0, kLight, kRevision)) << "a caster left the light's reach";
}

TEST_F(ShadowCacheTest, ANewTargetHoldsNoDrawing) {
    // The light, casters and revision are the same as before; the new texture alone makes the
    // drawing unusable, as its contents were never drawn.
    cache.setTarget(std::make_shared<CTexture>());
    fillFrame(kFirst, kSecond);
    EXPECT_FALSE(cache.isCurrent(0, kLight, kRevision));
}

TEST_F(ShadowCacheTest, EachPartKeepsItsOwnDrawing) {
    CShadowCache cascades;
    // Each part has its own caster list, matrix and drawn state, chosen by index. The tests above
    // use part 0 of a cache with no part count set.
    cascades.setPartCount(2);
    const glm::mat4 nearMatrix = lightMatrix(glm::vec3(0.0f), 5.0f);
    const glm::mat4 farMatrix = lightMatrix(glm::vec3(0.0f), 50.0f);
    cascades.beginFrame(0).push_back(kFirst);
    cascades.beginFrame(1).push_back(kSecond);
    cascades.markDrawn(0, nearMatrix, kRevision);
    EXPECT_TRUE(cascades.isCurrent(0, nearMatrix, kRevision));
    EXPECT_FALSE(cascades.isCurrent(1, farMatrix, kRevision)) << "the other part is not drawn yet";
    cascades.markDrawn(1, farMatrix, kRevision);
    // The near part's fitted matrix moved by a texel: only it is drawn again.
    EXPECT_FALSE(cascades.isCurrent(0, glm::translate(nearMatrix, glm::vec3(0.01f, 0.0f, 0.0f)), kRevision));
    EXPECT_TRUE(cascades.isCurrent(1, farMatrix, kRevision));
    EXPECT_FALSE(cascades.isCurrent(1, nearMatrix, kRevision)) << "one part's matrix is not another's";
    // The parts share one target, so replacing it drops both drawings at once.
    cascades.setTarget(std::make_shared<CTexture>());
    EXPECT_FALSE(cascades.isCurrent(0, nearMatrix, kRevision));
    EXPECT_FALSE(cascades.isCurrent(1, farMatrix, kRevision));
}

} // namespace
