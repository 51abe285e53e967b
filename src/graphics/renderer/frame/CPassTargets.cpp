/*
 * Looks up a pass's images by name once in connect() and keeps pointers to them, so that the
 * accessors only index a list during a frame. The accessors check neither the index nor the
 * pointers, and so rely on connect() having returned true.
 */
#include "graphics/renderer/frame/CPassTargets.h"

#include "graphics/renderer/frame/CRenderTargets.h"

#include <cstring>

namespace {

bool findAll(CRenderTargets& targets, const std::vector<const char*>& names, const SLogSite& site,
             std::vector<SFrameImage*>& found) {
    found.clear();
    for (const char* name : names) {
        SFrameImage* image = targets.find(name);
        if (image == nullptr) {
            LOG_ERROR_AT(site, "No pass makes the image %s.", name);
            return false;
        }
        found.push_back(image);
    }
    return true;
}

} // namespace

bool CPassTargets::connect(CRenderTargets& targets, const std::vector<const char*>& reads,
                           const std::vector<const char*>& writes, const char* handsOnAs, const SLogSite& site) {
    window = false;
    for (const char* name : writes) {
        window = window || std::strcmp(name, CRenderTargets::kWindow) == 0;
    }
    // An alias that is not registered gives null without a log line, and handOn() then does
    // nothing; aliases must therefore be added before passes connect.
    alias = handsOnAs != nullptr ? targets.find(handsOnAs) : nullptr;
    return findAll(targets, reads, site, inputs) && findAll(targets, writes, site, outputs);
}

const CTexture& CPassTargets::read(std::size_t input) const {
    // For an alias, current is null from the start of a frame until a pass hands an image on, so
    // that pass must run before this read.
    return *inputs[input]->current;
}

const CFrameBuffer& CPassTargets::bufferOf(std::size_t input) const {
    return *inputs[input]->buffer;
}

const CFrameBuffer& CPassTargets::target(std::size_t output) const {
    return *outputs[output]->buffer;
}

const CTexture& CPassTargets::written(std::size_t output) const {
    return *outputs[output]->texture;
}

void CPassTargets::handOn() const {
    if (alias != nullptr) {
        // Needs at least one output whenever an alias is set.
        alias->current = outputs.front()->texture.get();
    }
}
