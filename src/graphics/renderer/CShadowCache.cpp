#include "graphics/renderer/CShadowCache.h"

#include <utility>

std::vector<SShadowCaster>& CShadowCache::beginFrame() {
    current.clear();
    return current;
}

bool CShadowCache::isCurrent(const glm::vec4& light, std::uint64_t revision) const {
    return hasDrawing && light == drawnLight && revision == drawnRevision && current == drawn;
}

void CShadowCache::markDrawn(const glm::vec4& light, std::uint64_t revision) {
    // Copied element by element, so that once both lists have grown to the scene's size nothing allocates.
    drawn.assign(current.begin(), current.end());
    drawnLight = light;
    drawnRevision = revision;
    hasDrawing = true;
}

void CShadowCache::setTarget(std::shared_ptr<CTexture> texture) {
    target = std::move(texture);
    hasDrawing = false;
}
