#include "graphics/renderer/pass/CAmbientLightPass.h"

#include "graphics/renderer/CFrameScene.h"
#include "graphics/renderer/SFrameContext.h"
#include "graphics/renderer/core/CFrameBuffer.h"
#include "graphics/renderer/core/CRenderState.h"

void CAmbientLightPass::run(const SFrameContext& frame, const CFrameBuffer& gBuffer,
                            const CFrameBuffer& lightBuffer) const {
    lightBuffer.copyDepthFrom(gBuffer);
    SPassState state;
    state.blendMode = EBlendMode::Additive;
    state.clearColor = glm::vec4(frame.scene.getAmbientLight(), 1.0f);
    CRenderState::apply(state);
    glClear(GL_COLOR_BUFFER_BIT);
}
