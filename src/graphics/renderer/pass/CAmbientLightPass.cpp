/*
 * Gives the light buffer its depth and its ambient colour. The depth copy comes first and serves
 * both ways of laying down the colour: a full-screen draw that reads the blurred occlusion image,
 * or a plain clear when occlusion is off or that draw fails. Either way the pass reports success.
 */
#include "graphics/renderer/pass/CAmbientLightPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace {

// Positions in pass.reads, so the enum and the list must keep the same order.
enum ERead { kDepth, kOcclusion };
enum EWrite { kLight };

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.sites = {LOG_SITE("CAmbientLightPass::run"), LOG_SITE("CAmbientLightPass::init")};
    pass.programs = {{"data/shader/deferred/ambient_light_pass.ini", "ambient light pass"}};
    pass.reads = {"depth", "occlusionBlurred"};
    pass.writes = {"light"};
    return pass;
}

} // namespace

CAmbientLightPass::CAmbientLightPass() : AFramePass(declare()) {}

bool CAmbientLightPass::run(const SFrameContext& frame) {
    const CFrameBuffer& lightBuffer = io().target(kLight);
    lightBuffer.copyDepthFrom(io().bufferOf(kDepth));
    const glm::vec3& ambient = frame.scene.getAmbientLight();
    // Without its program the ambient light is still there, only not occluded.
    if (frame.settings.ambientOcclusion &&
        program(0).runFullScreen(
            frame, lightBuffer, {{ShaderConstants::kOcclusionTexture, &io().read(kOcclusion)}},
            [&](CShaderProgram& program) { program.setUniform(ShaderConstants::kAmbientLight, ambient); })) {
        return true;
    }
    SPassState state;
    state.blendMode = EBlendMode::Additive;
    state.clearColor = glm::vec4(ambient, 1.0f);
    CRenderState::apply(state);
    // A clear is not blended, so the additive mode adds no old colour: ambient (0.1, 0.1, 0.2) is
    // written as (0.1, 0.1, 0.2, 1).
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}
