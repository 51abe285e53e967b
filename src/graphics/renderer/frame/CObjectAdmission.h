#pragma once

#include "debug/CLogger.h"
#include "debug/CRepeatedLogFilter.h"
#include "graphics/renderer/frame/SFrameObject.h"

// Decides which of the frame's objects a pass draws, and reports an object that cannot be drawn when it turns up,
// not in every frame and pass.
class CObjectAdmission {
public:
    // How a pass reports an object it skips.
    struct SPolicy {
        // Where the pass logs.
        SLogSite site;
        // The deferred passes name the object; the forward pass names the part that is missing.
        bool namesMissingPart;
        bool customShadersUnsupported;
    };

    void nextFrame() { repeatedLogs.nextFrame(); }
    bool admit(const SFrameObject& object, const SPolicy& policy);
    // For a condition of the pass's own, reported once as admission reports are.
    bool isNew(const char* function, const char* reason, std::int64_t index) {
        return repeatedLogs.isNew(function, reason, index);
    }

private:
    void reportMissing(const SFrameObject& object, const SPolicy& policy);

    CRepeatedLogFilter repeatedLogs;
};
