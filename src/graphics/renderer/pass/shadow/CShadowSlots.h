#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Hands shadow targets (slots), out of a budget of bytes, to the lights that matter most in this frame. A target's
// side is one of a few, halving from the largest to the smallest, so that a light that needs few texels takes few
// bytes and more lights fit. A light with an importance of zero or less asks for no shadow. Lights are served in
// order of importance, each with the side it wants or, when that no longer fits, the largest smaller side that does.
// A light keeps its slot as long as it stays selected at the same side, so its shadow can be reused; and a light
// that had a slot counts as more important than it is, so that two lights of nearly the same importance do not trade
// their shadows from frame to frame. Targets left free are kept for lights that want their side, and released only
// when a target of another side needs their bytes, so the targets held never take more than the budget. Lights are
// known by their position in the frame's list. Storage is kept from frame to frame: a steady frame allocates nothing.
class CShadowSlots {
public:
    static constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();
    // How much more important a light that had a slot counts when slots are handed out again.
    static constexpr float kHoldingBonus = 1.5f;

    // The sides a target may have, and the bytes it takes per texel of one side's square (all its faces or layers).
    struct SSides {
        std::uint32_t largest = 1;
        std::uint32_t smallest = 1;
        std::uint64_t bytesPerTexel = 1;
    };

    explicit CShadowSlots(const SSides& sides) : sides(sides) {}

    // Targets beyond the new budget are released, the free ones first.
    void setBudget(std::uint64_t bytes);
    std::uint64_t getBudget() const { return budget; }
    std::uint64_t bytesOf(std::uint32_t side) const { return sides.bytesPerTexel * side * side; }
    const SSides& getSides() const { return sides; }
    // Lets lights go no smaller than this side from the next assignment on (at most the largest).
    void setSmallestSide(std::uint32_t side) { sides.smallest = side < sides.largest ? side : sides.largest; }

    // One importance per light of the frame, in list order, and the side each light wants (none: the largest).
    void assign(const std::vector<float>& importance, const std::vector<std::uint32_t>& wantedSides = {});

    std::size_t slotOf(std::size_t light) const { return light < lightSlots.size() ? lightSlots[light] : kNoSlot; }
    // The side of the light's target, 0 when it has none.
    std::uint32_t sideOf(std::size_t light) const;

    // Slots are numbered below getSlotCount(); a slot's side is 0 while it holds no target.
    std::size_t getSlotCount() const { return slots.size(); }
    std::uint32_t getSlotSide(std::size_t slot) const { return slots[slot].side; }

    std::size_t getUsedSlots() const { return usedSlots; }
    // Lights that asked for a shadow and got none.
    std::size_t getLightsWithout() const { return lightsWithout; }
    // The bytes of the targets the lights use, and of all targets held (those and the free ones kept for reuse).
    std::uint64_t getUsedBytes() const { return usedBytes; }
    std::uint64_t getHeldBytes() const { return heldBytes; }

private:
    struct SSlot {
        std::uint32_t side = 0;
        std::size_t owner = kNoSlot;
    };

    // The largest allowed side up to the wanted one that fits into the bytes left; 0 when none does.
    std::uint32_t fittingSide(std::uint32_t wanted, std::uint64_t bytesLeft) const;
    // Ranks the lights that ask for a shadow and gives the most important their sides; the number given.
    std::size_t chooseSides(const std::vector<float>& importance, const std::vector<std::uint32_t>& wantedSides);
    // A free slot of the side, kept or made; kNoSlot when none is free.
    std::size_t takeFreeSlot(std::uint32_t side);
    std::size_t makeSlot(std::uint32_t side);
    void release(std::size_t slot);

    SSides sides;
    std::uint64_t budget = 0;
    std::vector<SSlot> slots;
    std::vector<std::size_t> lightSlots;
    std::vector<std::uint32_t> lightSides;
    std::vector<std::size_t> candidates;
    std::vector<float> scores;
    std::size_t usedSlots = 0;
    std::size_t lightsWithout = 0;
    std::uint64_t usedBytes = 0;
    std::uint64_t heldBytes = 0;
};
