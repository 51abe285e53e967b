#include "graphics/renderer/pass/shadow/AShadowPass.h"

#include "graphics/resource/CTexture.h"

const CTexture& AShadowPass::getTarget(std::size_t light) const {
    const std::size_t slot = slots.slotOf(light);
    return slot == CShadowSlots::kNoSlot ? *standIn : *shadows[slot].getTarget();
}

void AShadowPass::setCapacity(std::size_t targets) {
    slots.setCapacity(targets);
    shadows.resize(targets);
}

bool AShadowPass::initStandIn() {
    standIn = makeTarget(1);
    return standIn->isValid();
}

CShadowCache* AShadowPass::shadowOf(std::size_t light) {
    const std::size_t slot = slots.slotOf(light);
    if (slot == CShadowSlots::kNoSlot) {
        return nullptr;
    }
    CShadowCache& shadow = shadows[slot];
    if (!shadow.getTarget()) {
        shadow.setPartCount(getPartCount());
        shadow.setTarget(slot == 0 ? initTarget : makeTarget(getTargetSize()));
    }
    return &shadow;
}
