#include "graphics/renderer/pass/shadow/AShadowPass.h"

CShadowCache& AShadowPass::shadowOf(std::size_t light) {
    while (shadows.size() <= light) {
        shadows.emplace_back();
        shadows.back().setTarget(shadows.size() == 1 ? initTarget : makeTarget());
    }
    return shadows[light];
}
