#pragma once

#include <cstddef>
#include <limits>
#include <vector>

// Hands a fixed number of shadow targets (slots) to the lights that matter most in this frame. A light with an
// importance of zero or less asks for no shadow. A light keeps the slot it had as long as it stays selected, so
// its shadow can be reused; and a light that had a slot counts as more important than it is, so that two lights of
// nearly the same importance do not trade their shadows from frame to frame. Lights are known by their position in
// the frame's list. Storage is kept from frame to frame: a steady frame allocates nothing.
class CShadowSlots {
public:
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();
    // How much more important a light that had a slot counts when slots are handed out again.
    static constexpr float kHoldingBonus = 1.5f;

    void setCapacity(std::size_t slots);
    std::size_t getCapacity() const { return slotOwners.size(); }

    // One importance per light of the frame, in list order.
    void assign(const std::vector<float>& importance);

    std::size_t slotOf(std::size_t light) const { return light < lightSlots.size() ? lightSlots[light] : kNoSlot; }
    std::size_t getUsedSlots() const { return usedSlots; }
    // Lights that asked for a shadow and got none.
    std::size_t getLightsWithout() const { return lightsWithout; }

private:
    // The light holding each slot, or kNoSlot.
    std::vector<std::size_t> slotOwners;
    std::vector<std::size_t> lightSlots;
    std::vector<std::size_t> candidates;
    std::vector<float> scores;
    std::size_t usedSlots = 0;
    std::size_t lightsWithout = 0;
};
