/*
 * Tests an object's bounding sphere against the camera's frustum; begin must run first in each
 * frame, as it rebuilds the frustum and zeroes the counts.
 */
#include "graphics/renderer/frame/CViewCulling.h"

#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/frame/SFrameObject.h"

void CViewCulling::begin(const SFrameContext& frame) {
    view = CFrustum(frame.camera.projection * frame.camera.view);
    counts = {};
}

bool CViewCulling::isInView(const SFrameObject& object) {
    const bool inView = view.intersectsSphere(object.caster.position, object.caster.boundingRadius);
    ++(inView ? counts.drawn : counts.culled);
    return inView;
}
