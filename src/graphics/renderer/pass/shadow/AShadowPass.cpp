#include "graphics/renderer/pass/shadow/AShadowPass.h"

#include "graphics/gl/CTexture.h"

const CTexture& AShadowPass::getTarget(std::size_t light) const {
    const std::size_t slot = slots.slotOf(light);
    const bool made = slot < shadows.size() && shadows[slot].getTarget();
    return made ? *shadows[slot].getTarget() : *standIn;
}

void AShadowPass::setBudget(std::uint64_t bytes) {
    slots.setBudget(bytes);
    releaseTargets();
}

bool AShadowPass::initStandIn() {
    standIn = makeTarget(1);
    return standIn->isValid();
}

void AShadowPass::assignSlots(const std::vector<float>& importance, const std::vector<std::uint32_t>& wantedSides) {
    slots.assign(importance, wantedSides);
    releaseTargets();
}

void AShadowPass::releaseTargets() {
    bool released = false;
    for (std::size_t slot = 0; slot < shadows.size(); ++slot) {
        const std::shared_ptr<CTexture>& target = shadows[slot].getTarget();
        // A slot past the count gets side 0, so its target goes; one resized from 1024 to 512
        // loses its target too.
        const std::uint32_t side = slot < slots.getSlotCount() ? slots.getSlotSide(slot) : 0;
        if (target && target->getWidth() != side) {
            if (!released) {
                detachTargets();
                released = true;
            }
            shadows[slot].setTarget(nullptr);
        }
    }
}

CShadowCache* AShadowPass::shadowOf(std::size_t light) {
    const std::size_t slot = slots.slotOf(light);
    if (slot == CShadowSlots::kNoSlot) {
        return nullptr;
    }
    // Grows to the full slot count at once, so that pointers handed out earlier in the frame stay
    // valid.
    if (shadows.size() < slots.getSlotCount()) {
        shadows.resize(slots.getSlotCount());
    }
    CShadowCache& shadow = shadows[slot];
    if (!shadow.getTarget()) {
        shadow.setPartCount(getPartCount());
        shadow.setTarget(makeTarget(slots.getSlotSide(slot)));
    }
    return &shadow;
}
