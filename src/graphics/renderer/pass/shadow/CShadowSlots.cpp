#include "graphics/renderer/pass/shadow/CShadowSlots.h"

#include <algorithm>

void CShadowSlots::setCapacity(std::size_t slots) {
    slotOwners.resize(slots, kNoSlot);
}

void CShadowSlots::assign(const std::vector<float>& importance) {
    const std::size_t lightCount = importance.size();
    scores.assign(importance.begin(), importance.end());
    for (const std::size_t owner : slotOwners) {
        if (owner < lightCount && scores[owner] > 0.0f) {
            scores[owner] *= kHoldingBonus;
        }
    }
    candidates.clear();
    for (std::size_t light = 0; light < lightCount; ++light) {
        if (scores[light] > 0.0f) {
            candidates.push_back(light);
        }
    }
    const std::size_t selected = std::min(candidates.size(), slotOwners.size());
    // Ties go to the light earlier in the list, so the choice does not depend on the sort.
    std::partial_sort(
        candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(selected), candidates.end(),
        [this](std::size_t a, std::size_t b) { return scores[a] > scores[b] || (scores[a] == scores[b] && a < b); });
    lightSlots.assign(lightCount, kNoSlot);
    for (std::size_t rank = 0; rank < selected; ++rank) {
        lightSlots[candidates[rank]] = 0;
    }
    // Selected lights keep the slot they had; the others take the slots left free.
    for (std::size_t slot = 0; slot < slotOwners.size(); ++slot) {
        const std::size_t owner = slotOwners[slot];
        if (owner < lightCount && lightSlots[owner] == 0) {
            lightSlots[owner] = slot + 1;
        } else {
            slotOwners[slot] = kNoSlot;
        }
    }
    std::size_t freeSlot = 0;
    for (std::size_t rank = 0; rank < selected; ++rank) {
        std::size_t& slot = lightSlots[candidates[rank]];
        if (slot == 0) {
            while (slotOwners[freeSlot] != kNoSlot) {
                ++freeSlot;
            }
            slotOwners[freeSlot] = candidates[rank];
            slot = freeSlot + 1;
        }
    }
    // Slots were counted from 1 above, so that 0 could mark a selected light still without one.
    for (std::size_t& slot : lightSlots) {
        slot = slot == kNoSlot ? kNoSlot : slot - 1;
    }
    usedSlots = selected;
    lightsWithout = candidates.size() - selected;
}
