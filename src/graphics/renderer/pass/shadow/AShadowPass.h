#pragma once

#include "graphics/renderer/CObjectAdmission.h"
#include "graphics/renderer/CObjectDrawer.h"
#include "graphics/renderer/CShadowCache.h"
#include "graphics/renderer/pass/shadow/CShadowSlots.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // Of the last frame: shadow targets in use and in the budget, and lights that asked for a shadow and got none.
    std::size_t slotsUsed = 0;
    std::size_t slotCount = 0;
    std::size_t lightsWithout = 0;
};

// The shadows of one kind of light: a fixed number of targets (slots), handed each frame to the lights that ask
// for a shadow and matter most, and each drawn again only when what it was drawn from changed. A light without a
// slot is lit without a shadow. A kind of shadow says how its target is made and drawn, and how much a light
// matters.
class AShadowPass {
public:
    AShadowPass(CObjectAdmission& admission, SShadowStatistics& statistics)
        : admission(admission), statistics(statistics) {}
    virtual ~AShadowPass() = default;
    AShadowPass(const AShadowPass&) = delete;
    AShadowPass& operator=(const AShadowPass&) = delete;

    // The target the n-th light of this kind reads, after run: its shadow, or a small stand-in that keeps the
    // light's sampler complete when it has none.
    const CTexture& getTarget(std::size_t light) const;
    bool isShadowed(std::size_t light) const { return slots.slotOf(light) != CShadowSlots::kNoSlot; }

    // How many targets this kind may hold at most; targets beyond it are released.
    void setCapacity(std::size_t targets);
    const CShadowSlots& getSlots() const { return slots; }

protected:
    // A new target with sides of the given size, or one that is not valid when it cannot be made.
    virtual std::shared_ptr<CTexture> makeTarget(std::uint32_t size) const = 0;
    // The side of a shadow target.
    virtual std::uint32_t getTargetSize() const = 0;
    // The parts of a target that are drawn one by one.
    virtual std::size_t getPartCount() const { return 1; }

    // Makes the stand-in target; false when that fails.
    bool initStandIn();
    // Hands the slots to the lights by their importance this frame (zero or less: no shadow asked).
    void assignSlots(const std::vector<float>& importance) { slots.assign(importance); }
    // The shadow of the n-th light, or null when it has no slot. Slot 0 uses the target made at init; the others
    // are made when first used.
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
    CObjectDrawer drawer;
    std::shared_ptr<CTexture> initTarget;

private:
    SShadowStatistics& statistics;
    CShadowSlots slots;
    std::vector<CShadowCache> shadows;
    std::shared_ptr<CTexture> standIn;
};
