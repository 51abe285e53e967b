#include "graphics/renderer/pass/shadow/CShadowSlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kNone = CShadowSlots::kNoSlot;
// Targets of side 8, 4 or 2 taking one byte per texel: 64, 16 and 4 bytes.
const CShadowSlots::SSides kSides{8, 2, 1};

TEST(CShadowSlotsTest, TheMostImportantLightsGetTheSlotsAndKeepThemAgainstCloseRivals) {
    CShadowSlots slots(kSides);
    slots.setBudget(2 * 64);
    const struct {
        const char* step;
        std::vector<float> importance;
        std::vector<std::size_t> slotOfLight;
        std::size_t without;
    } steps[] = {
        {"the two most important of three", {1.0f, 3.0f, 2.0f}, {kNone, 0, 1}, 1},
        {"light 0 passes light 2, but not by the holding bonus", {2.5f, 3.0f, 2.0f}, {kNone, 0, 1}, 1},
        {"by more than the bonus it takes light 2's slot", {4.0f, 3.0f, 2.0f}, {1, 0, kNone}, 1},
        {"lights that ask for no shadow get none and do not count as without",
         {0.0f, -1.0f, 5.0f},
         {kNone, kNone, 0},
         0},
        {"a light added to the list", {0.0f, 0.0f, 5.0f, 1.0f}, {kNone, kNone, 0, 1}, 0},
    };
    for (const auto& step : steps) {
        slots.assign(step.importance);
        for (std::size_t light = 0; light < step.slotOfLight.size(); ++light) {
            EXPECT_EQ(slots.slotOf(light), step.slotOfLight[light]) << step.step << ", light " << light;
        }
        EXPECT_EQ(slots.getLightsWithout(), step.without) << step.step;
    }
    EXPECT_EQ(slots.getUsedSlots(), 2u);
    EXPECT_EQ(slots.slotOf(99), kNone) << "a light the frame does not have";
}

TEST(CShadowSlotsTest, WithoutABudgetEveryLightThatAsksGoesWithout) {
    CShadowSlots slots(kSides);
    slots.assign({1.0f, 2.0f});
    EXPECT_EQ(slots.slotOf(0), kNone);
    EXPECT_EQ(slots.getLightsWithout(), 2u);
    slots.setBudget(3 * 64);
    slots.assign({1.0f, 2.0f});
    EXPECT_EQ(slots.getUsedSlots(), 2u);
    EXPECT_EQ(slots.getLightsWithout(), 0u);
}

// Lights that want small targets take fewer bytes, so more of them fit; a light whose wanted side no longer fits
// gets the largest smaller one that does, and below the smallest side nothing fits.
TEST(CShadowSlotsTest, TheBudgetIsCountedInBytesSoSmallTargetsLetMoreLightsFit) {
    const std::vector<float> tenLights(10, 1.0f);
    const struct {
        const char* name;
        std::uint64_t budget;
        std::vector<std::uint32_t> wanted;
        std::size_t served;
        std::vector<std::uint32_t> sides;
    } cases[] = {
        {"all largest: two fit", 128, std::vector<std::uint32_t>(10, 8), 2, {8, 8, 0}},
        {"all smallest: all ten fit", 128, std::vector<std::uint32_t>(10, 2), 10, {2, 2, 2}},
        {"the third no longer fits at 8 but does at 4", 144, {8, 8, 8, 8}, 3, {8, 8, 4, 0}},
        {"less than one largest target: the first gets a smaller one", 20, {8, 8}, 2, {4, 2}},
        {"less than one smallest target: none", 3, {2, 2}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        CShadowSlots slots(kSides);
        slots.setBudget(c.budget);
        slots.assign(tenLights, c.wanted);
        EXPECT_EQ(slots.getUsedSlots(), c.served) << c.name;
        EXPECT_EQ(slots.getLightsWithout(), 10 - c.served) << c.name;
        EXPECT_LE(slots.getHeldBytes(), c.budget) << c.name;
        for (std::size_t light = 0; light < c.sides.size(); ++light) {
            EXPECT_EQ(slots.sideOf(light), c.sides[light]) << c.name << ", light " << light;
            const std::size_t slot = slots.slotOf(light);
            EXPECT_EQ(slot == kNone ? 0u : slots.getSlotSide(slot), c.sides[light]) << c.name << ", light " << light;
        }
    }
}

// A light whose side changes moves to a target of its new side (so its shadow is drawn again); the target it left
// is kept for reuse as long as the budget has room, and released when a target of another side needs its bytes.
TEST(CShadowSlotsTest, TargetsOfEachSideAreKeptForReuseAndReleasedOnlyForRoom) {
    CShadowSlots slots(kSides);
    slots.setBudget(64 + 16);
    slots.assign({1.0f}, {8});
    const std::size_t large = slots.slotOf(0);
    slots.assign({1.0f}, {4});
    const std::size_t small = slots.slotOf(0);
    EXPECT_NE(small, large);
    EXPECT_EQ(slots.getSlotSide(small), 4u);
    EXPECT_EQ(slots.getHeldBytes(), 64u + 16u) << "the free target of side 8 is kept";
    slots.assign({1.0f}, {8});
    EXPECT_EQ(slots.slotOf(0), large) << "and taken again";
    slots.assign({1.0f}, {2});
    EXPECT_EQ(slots.getSlotSide(slots.slotOf(0)), 2u);
    EXPECT_LE(slots.getHeldBytes(), 64u + 16u) << "a free target gave way to the side-2 one";
    EXPECT_EQ(slots.getUsedBytes(), 4u);
}

// Over frames of lights that come, go and change their sides, and budgets that shrink and grow, the targets held
// never take more than the budget, and every light's slot has the side it was given.
TEST(CShadowSlotsTest, TheTargetsHeldNeverExceedTheBudget) {
    CShadowSlots slots(kSides);
    std::uint32_t seed = 12345;
    const auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fffu;
    };
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 40 == 0) {
            slots.setBudget(next() % 400);
            EXPECT_LE(slots.getHeldBytes(), slots.getBudget()) << "frame " << frame;
        }
        const std::size_t lights = next() % 20;
        std::vector<float> importance(lights);
        std::vector<std::uint32_t> wanted(lights);
        for (std::size_t light = 0; light < lights; ++light) {
            importance[light] = static_cast<float>(next() % 5);
            wanted[light] = 2u << (next() % 3);
        }
        slots.assign(importance, wanted);
        ASSERT_LE(slots.getHeldBytes(), slots.getBudget()) << "frame " << frame;
        ASSERT_LE(slots.getUsedBytes(), slots.getHeldBytes()) << "frame " << frame;
        std::uint64_t used = 0;
        for (std::size_t light = 0; light < lights; ++light) {
            const std::size_t slot = slots.slotOf(light);
            if (slot != kNone) {
                ASSERT_EQ(slots.getSlotSide(slot), slots.sideOf(light)) << "frame " << frame;
                ASSERT_LE(slots.sideOf(light), wanted[light]) << "frame " << frame;
                used += slots.bytesOf(slots.sideOf(light));
            }
        }
        ASSERT_EQ(used, slots.getUsedBytes()) << "frame " << frame;
    }
}

} // namespace
