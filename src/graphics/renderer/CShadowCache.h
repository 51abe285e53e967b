#pragma once

#include "graphics/renderer/SShadowCaster.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class CTexture;

// One light's shadow target and what it was last drawn from: the light, the casters in its reach and the revision
// of the GPU objects they were drawn with. A target is drawn again only when one of them changed.
class CShadowCache {
public:
    // Empties and returns the caster list of this frame, for the renderer to fill; its storage is kept.
    std::vector<SShadowCaster>& beginFrame();
    const std::vector<SShadowCaster>& getCasters() const { return current; }

    // True when the target holds what this frame's light, casters and GPU objects would draw.
    bool isCurrent(const glm::vec4& light, std::uint64_t revision) const;
    // The target now holds this frame's drawing.
    void markDrawn(const glm::vec4& light, std::uint64_t revision);

    const std::shared_ptr<CTexture>& getTarget() const { return target; }
    void setTarget(std::shared_ptr<CTexture> texture);

private:
    std::vector<SShadowCaster> current;
    std::vector<SShadowCaster> drawn;
    glm::vec4 drawnLight{0.0f};
    std::uint64_t drawnRevision = 0;
    bool hasDrawing = false;
    std::shared_ptr<CTexture> target;
};
