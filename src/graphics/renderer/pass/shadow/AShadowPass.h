#pragma once

#include "graphics/renderer/CObjectAdmission.h"
#include "graphics/renderer/CObjectDrawer.h"
#include "graphics/renderer/CShadowCache.h"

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
};

// The shadows of one kind of light: a target per light, in the order of the frame's lights, drawn again only when
// what it was drawn from changed. A kind of shadow says how its target is made and drawn.
class AShadowPass {
public:
    AShadowPass(CObjectAdmission& admission, SShadowStatistics& statistics)
        : admission(admission), statistics(statistics) {}
    virtual ~AShadowPass() = default;
    AShadowPass(const AShadowPass&) = delete;
    AShadowPass& operator=(const AShadowPass&) = delete;

    // The target of the n-th light of this kind, after run.
    const CTexture& getTarget(std::size_t light) const { return *shadows[light].getTarget(); }

protected:
    // A new target, or one that is not valid when it cannot be made.
    virtual std::shared_ptr<CTexture> makeTarget() const = 0;

    // The shadow of the n-th light: the first light uses the target made at init, further targets are made when a
    // scene first has that many lights.
    CShadowCache& shadowOf(std::size_t light);

    // Draws the light's shadow again unless the one drawn before still holds; false when it could not draw.
    template <typename DrawShadow>
    bool update(CShadowCache& shadow, const glm::vec4& light, std::uint64_t revision, DrawShadow&& drawShadow) {
        if (shadow.isCurrent(light, revision)) {
            ++statistics.reused;
            return true;
        }
        if (!drawShadow()) {
            return false;
        }
        shadow.markDrawn(light, revision);
        ++statistics.drawn;
        return true;
    }

    CObjectAdmission& admission;
    CObjectDrawer drawer;
    std::shared_ptr<CTexture> initTarget;

private:
    SShadowStatistics& statistics;
    std::vector<CShadowCache> shadows;
};
