#include "graphics/renderer/pass/shadow/CShadowSlots.h"

#include <algorithm>

void CShadowSlots::setBudget(std::uint64_t bytes) {
    budget = bytes;
    for (std::size_t slot = 0; slot < slots.size() && getHeldBytes() > budget; ++slot) {
        if (slots[slot].owner == kNoSlot) {
            release(slot);
        }
    }
    for (std::size_t slot = slots.size(); slot > 0 && getHeldBytes() > budget; --slot) {
        const std::size_t owner = slots[slot - 1].owner;
        if (owner != kNoSlot) {
            lightSlots[owner] = kNoSlot;
            lightSides[owner] = 0;
            usedBytes -= bytesOf(slots[slot - 1].side);
            --usedSlots;
        }
        release(slot - 1);
    }
}

std::uint32_t CShadowSlots::sideOf(std::size_t light) const {
    return light < lightSides.size() ? lightSides[light] : 0;
}

void CShadowSlots::assign(const std::vector<float>& importance, const std::vector<std::uint32_t>& wantedSides) {
    const std::size_t given = chooseSides(importance, wantedSides);
    const std::size_t lightCount = importance.size();
    lightSlots.assign(lightCount, kNoSlot);
    // A light given the side it had keeps its slot, and with it the shadow drawn there.
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::size_t owner = slots[slot].owner;
        if (owner < lightCount && slots[slot].side != 0 && lightSides[owner] == slots[slot].side) {
            lightSlots[owner] = slot;
        } else {
            slots[slot].owner = kNoSlot;
        }
    }
    // Free targets of the right side are taken before any is made, so that a target is released only when no light
    // of this frame can use it.
    for (const bool make : {false, true}) {
        for (std::size_t rank = 0; rank < given; ++rank) {
            const std::size_t light = candidates[rank];
            if (lightSlots[light] != kNoSlot) {
                continue;
            }
            const std::size_t slot = make ? makeSlot(lightSides[light]) : takeFreeSlot(lightSides[light]);
            if (slot != kNoSlot) {
                slots[slot].owner = light;
                lightSlots[light] = slot;
            }
        }
    }
    usedSlots = given;
    lightsWithout = candidates.size() - given;
}

std::size_t CShadowSlots::chooseSides(const std::vector<float>& importance,
                                      const std::vector<std::uint32_t>& wantedSides) {
    const std::size_t lightCount = importance.size();
    scores.assign(importance.begin(), importance.end());
    for (const SSlot& slot : slots) {
        if (slot.owner < lightCount && scores[slot.owner] > 0.0f) {
            scores[slot.owner] *= kHoldingBonus;
        }
    }
    candidates.clear();
    for (std::size_t light = 0; light < lightCount; ++light) {
        if (scores[light] > 0.0f) {
            candidates.push_back(light);
        }
    }
    // No more lights can be served than targets of the smallest side fit into the budget.
    const std::size_t most =
        static_cast<std::size_t>(std::min<std::uint64_t>(candidates.size(), budget / bytesOf(sides.smallest)));
    // Ties go to the light earlier in the list, so the choice does not depend on the sort.
    std::partial_sort(
        candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(most), candidates.end(),
        [this](std::size_t a, std::size_t b) { return scores[a] > scores[b] || (scores[a] == scores[b] && a < b); });
    lightSides.assign(lightCount, 0);
    std::uint64_t bytesLeft = budget;
    std::size_t given = 0;
    for (; given < most; ++given) {
        const std::size_t light = candidates[given];
        const std::uint32_t side =
            fittingSide(light < wantedSides.size() ? wantedSides[light] : sides.largest, bytesLeft);
        // Every side smaller than the one refused would have fitted, so nothing after this light fits either.
        if (side == 0) {
            break;
        }
        lightSides[light] = side;
        bytesLeft -= bytesOf(side);
    }
    usedBytes = budget - bytesLeft;
    return given;
}

std::uint32_t CShadowSlots::fittingSide(std::uint32_t wanted, std::uint64_t bytesLeft) const {
    std::uint32_t side = sides.largest;
    while (side / 2 >= sides.smallest && (side / 2 >= wanted || bytesOf(side) > bytesLeft)) {
        side /= 2;
    }
    return bytesOf(side) <= bytesLeft ? side : 0;
}

std::size_t CShadowSlots::takeFreeSlot(std::uint32_t side) {
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot].owner == kNoSlot && slots[slot].side == side) {
            return slot;
        }
    }
    return kNoSlot;
}

std::size_t CShadowSlots::makeSlot(std::uint32_t side) {
    // The sides given add up to no more than the budget, so releasing the free targets always makes room.
    for (std::size_t slot = 0; slot < slots.size() && getHeldBytes() + bytesOf(side) > budget; ++slot) {
        if (slots[slot].owner == kNoSlot) {
            release(slot);
        }
    }
    const auto empty = std::find_if(slots.begin(), slots.end(), [](const SSlot& slot) { return slot.side == 0; });
    const std::size_t slot = empty != slots.end() ? static_cast<std::size_t>(empty - slots.begin()) : slots.size();
    if (slot == slots.size()) {
        slots.emplace_back();
    }
    slots[slot].side = side;
    heldBytes += bytesOf(side);
    return slot;
}

void CShadowSlots::release(std::size_t slot) {
    heldBytes -= bytesOf(slots[slot].side);
    slots[slot] = SSlot{};
}
