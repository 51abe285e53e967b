#pragma once

#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/CObjectDrawer.h"
#include "graphics/renderer/pass/AFramePass.h"
#include "graphics/renderer/pass/shadow/CShadowCache.h"
#include "graphics/renderer/pass/shadow/CShadowSlots.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CTexture;
struct SFrameContext;

// How often a light's shadow was drawn, and how often the one drawn before could be used again.
struct SShadowStatistics {
    std::uint64_t drawn = 0;
    std::uint64_t reused = 0;
    // Of the last frame: shadows drawn and reused.
    std::uint64_t drawnInFrame = 0;
    std::uint64_t reusedInFrame = 0;
    // Of the last frame: shadow targets in use and their bytes, the budget, and lights that asked for a shadow and got
    // none.
    std::size_t slotsUsed = 0;
    std::uint64_t bytesUsed = 0;
    std::uint64_t budgetBytes = 0;
    std::size_t lightsWithout = 0;
};

// The shadows of one kind of light: targets (slots) out of a budget of bytes, handed each frame to the lights that
// ask for a shadow and matter most, and each drawn again only when what it was drawn from changed. A light without
// a slot is lit without a shadow. A kind of shadow says the sides its targets may have, how a target is made and
// drawn, and how much a light matters.
class AShadowPass : public AFramePass {
public:
    AShadowPass(SPassDeclaration declaration, CObjectAdmission& admission, SShadowStatistics& statistics,
                const CShadowSlots::SSides& sides)
        : AFramePass(std::move(declaration)), admission(admission), admissionPolicy{site(), false, false},
          statistics(statistics), slots(sides) {}

    // The target the n-th light of this kind reads, after run: its shadow, or a small stand-in that keeps the
    // light's sampler complete when it has none.
    const CTexture& getTarget(std::size_t light) const;
    bool isShadowed(std::size_t light) const { return slots.slotOf(light) != CShadowSlots::kNoSlot; }

    // The bytes this kind's targets may take together; targets beyond them are released.
    void setBudget(std::uint64_t bytes);
    const CShadowSlots& getSlots() const { return slots; }

protected:
    // A new target with sides of the given size, or one that is not valid when it cannot be made.
    virtual std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const = 0;
    // The parts of a target that are drawn one by one.
    virtual std::size_t getPartCount() const { return 1; }
    // Lets go of the target last drawn into, which is about to be released.
    virtual void detachTargets() = 0;

    void setSmallestSide(std::uint32_t side) { slots.setSmallestSide(side); }
    // Makes the stand-in target; false when that fails.
    bool initStandIn();
    // Hands the slots to the lights by their importance this frame (zero or less: no shadow asked) and the side
    // each wants (none: the largest), and releases the targets no slot holds any more.
    void assignSlots(const std::vector<float>& importance, const std::vector<std::uint32_t>& wantedSides = {});
    // The shadow of the n-th light, or null when it has no slot. A slot's target is made when first used, and made
    // again when the slot's side changed.
    CShadowCache* shadowOf(std::size_t light);

    // Draws a part of the light's shadow again unless the one drawn before still holds; false when it could not
    // draw. drawn tells whether it drew.
    template <typename DrawShadow>
    bool update(CShadowCache& shadow, std::size_t part, const glm::mat4& lightMatrix, std::uint64_t revision,
                bool& drawn, DrawShadow&& drawShadow) {
        drawn = false;
        if (shadow.isCurrent(part, lightMatrix, revision)) {
            return true;
        }
        if (!drawShadow()) {
            return false;
        }
        shadow.markDrawn(part, lightMatrix, revision);
        drawn = true;
        return true;
    }
    // One light's shadow of this frame: drawn when any of its parts was drawn, else reused.
    void countShadow(bool drawn) { ++(drawn ? statistics.drawn : statistics.reused); }

    CObjectAdmission& admission;
    // Shadows of objects with a program of their own are left out where the pass says so.
    CObjectAdmission::SPolicy admissionPolicy;
    CObjectDrawer drawer;
    std::shared_ptr<CTexture> standIn;

private:
    // Drops the targets of slots that were released or changed their side, before any new one is made, so that the
    // targets never take more than the budget.
    void releaseTargets();

    SShadowStatistics& statistics;
    CShadowSlots slots;
    std::vector<CShadowCache> shadows;
};
