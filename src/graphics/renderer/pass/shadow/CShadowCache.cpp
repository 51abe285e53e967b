/*
 * Remembers for each part of a shadow what it was drawn from. A frame calls beginFrame, fills the
 * returned list, asks isCurrent, and calls markDrawn once a stale part was drawn.
 */
#include "graphics/renderer/pass/shadow/CShadowCache.h"

#include <utility>

void CShadowCache::setPartCount(std::size_t count) {
    parts.assign(count, SPart{});
}

std::vector<SShadowCaster>& CShadowCache::beginFrame(std::size_t part) {
    parts[part].current.clear();
    return parts[part].current;
}

bool CShadowCache::isCurrent(std::size_t part, const glm::mat4& lightMatrix, std::uint64_t revision) const {
    // The lists compare in order, so the same casters in another order count as a change.
    const SPart& drawing = parts[part];
    return drawing.hasDrawing && lightMatrix == drawing.drawnMatrix && revision == drawing.drawnRevision &&
           drawing.current == drawing.drawn;
}

void CShadowCache::markDrawn(std::size_t part, const glm::mat4& lightMatrix, std::uint64_t revision) {
    SPart& drawing = parts[part];
    // Copied element by element, so that once both lists have grown to the scene's size nothing allocates.
    drawing.drawn.assign(drawing.current.begin(), drawing.current.end());
    drawing.drawnMatrix = lightMatrix;
    drawing.drawnRevision = revision;
    drawing.hasDrawing = true;
}

void CShadowCache::setTarget(std::shared_ptr<CTexture> texture) {
    target = std::move(texture);
    // A new texture holds no drawing yet, so no part may pass as current even with the same
    // casters and matrix.
    for (SPart& part : parts) {
        part.hasDrawing = false;
    }
}
