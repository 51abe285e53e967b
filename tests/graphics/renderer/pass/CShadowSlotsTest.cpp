/*
 * Hands a limited number of shadow slots to lights by importance, frame after frame on the same
 * object. What a light held in the previous assign affects the next one, so the order of the steps
 * matters.
 */
#include "graphics/renderer/pass/shadow/CShadowSlots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::size_t kNone = CShadowSlots::kNoSlot;

TEST(CShadowSlotsTest, TheMostImportantLightsGetTheSlotsAndKeepThemAgainstCloseRivals) {
    CShadowSlots slots;
    slots.setCapacity(2);
    const struct {
        const char* step;
        std::vector<float> importance;
        std::vector<std::size_t> slotOfLight;
        std::size_t without;
    } steps[] = {
        {"the two most important of three", {1.0f, 3.0f, 2.0f}, {kNone, 0, 1}, 1},
        {"light 0 passes light 2, but not by the holding bonus", {2.5f, 3.0f, 2.0f}, {kNone, 0, 1}, 1},
        {"by more than the bonus it takes light 2's slot", {4.0f, 3.0f, 2.0f}, {1, 0, kNone}, 1},
        {"lights that ask for no shadow get none and do not count as without", {0.0f, -1.0f, 5.0f}, {kNone, kNone, 0},
         0},
        {"a light added to the list", {0.0f, 0.0f, 5.0f, 1.0f}, {kNone, kNone, 0, 1}, 0},
    };
    // The steps share one object. Light 2 holds a slot at 2.0: a rival at 2.5 does not displace
    // it, one at 4.0 does. Light 1 keeps slot 0 throughout that change, so light 0 inherits slot
    // 1.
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

TEST(CShadowSlotsTest, WithoutSlotsEveryLightThatAsksGoesWithout) {
    CShadowSlots slots;
    // No capacity has been set yet, so both lights count as without.
    slots.assign({1.0f, 2.0f});
    EXPECT_EQ(slots.slotOf(0), kNone);
    EXPECT_EQ(slots.getLightsWithout(), 2u);
    slots.setCapacity(3);
    slots.assign({1.0f, 2.0f});
    EXPECT_EQ(slots.getUsedSlots(), 2u);
    EXPECT_EQ(slots.getLightsWithout(), 0u);
}

} // namespace
