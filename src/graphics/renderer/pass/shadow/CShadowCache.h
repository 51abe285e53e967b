#pragma once

#include "graphics/renderer/frame/SShadowCaster.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CTexture;

// One light's shadow target, drawn in parts (the whole of a cube, or one cascade of a map each), and for every part
// what it was last drawn from: the light's view and projection, the casters in its reach and the revision of the GPU
// objects they were drawn with. A part is drawn again only when one of them changed.
class CShadowCache {
public:
    CShadowCache() : parts(1) {}

    // The number of parts; every part starts without a drawing.
    void setPartCount(std::size_t count);
    std::size_t getPartCount() const { return parts.size(); }

    // Empties and returns the part's caster list of this frame, for the renderer to fill; its storage is kept.
    std::vector<SShadowCaster>& beginFrame(std::size_t part = 0);
    const std::vector<SShadowCaster>& getCasters(std::size_t part = 0) const { return parts[part].current; }

    // True when the part holds what this frame's light matrix, casters and GPU objects would draw.
    bool isCurrent(std::size_t part, const glm::mat4& lightMatrix, std::uint64_t revision) const;
    // The part now holds this frame's drawing.
    void markDrawn(std::size_t part, const glm::mat4& lightMatrix, std::uint64_t revision);

    const std::shared_ptr<CTexture>& getTarget() const { return target; }
    void setTarget(std::shared_ptr<CTexture> texture);

private:
    struct SPart {
        std::vector<SShadowCaster> current;
        std::vector<SShadowCaster> drawn;
        glm::mat4 drawnMatrix{0.0f};
        std::uint64_t drawnRevision = 0;
        bool hasDrawing = false;
    };

    std::vector<SPart> parts;
    std::shared_ptr<CTexture> target;
};
