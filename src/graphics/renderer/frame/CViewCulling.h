#pragma once

#include "graphics/renderer/base/SObjectCounts.h"
#include "graphics/renderer/frame/CFrustum.h"

struct SFrameContext;
struct SFrameObject;

// Leaves out the objects the camera cannot see: one whose bounding sphere lies wholly outside the view volume is
// not drawn. Counts both kinds for the overlay.
class CViewCulling {
public:
    void begin(const SFrameContext& frame);
    // True for an object to draw; counts it as drawn or culled.
    bool isInView(const SFrameObject& object);
    const SObjectCounts& getCounts() const { return counts; }

private:
    CFrustum view{glm::mat4(1.0f)};
    SObjectCounts counts;
};
