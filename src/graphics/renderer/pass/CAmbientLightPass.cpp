#include "graphics/renderer/pass/CAmbientLightPass.h"

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/resource/CShaderProgram.h"

namespace {

const char* const kProgramFile = "data/shader/deferred/ambient_light_pass.ini";
const SPassNames kNames{"CAmbientLightPass::run", "Shader program for ambient light pass could not be retrieved.",
                        "Mesh object for ambient light pass could not be retrieved."};

} // namespace

CAmbientLightPass::CAmbientLightPass() : quad(kNames) {}

bool CAmbientLightPass::init(IResourceManager* resourceManager) {
    const char* function = "CAmbientLightPass::init";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

void CAmbientLightPass::run(const SFrameContext& frame, const CFrameBuffer& gBuffer, const CFrameBuffer& lightBuffer,
                            const CTexture* occlusion) {
    lightBuffer.copyDepthFrom(gBuffer);
    const glm::vec3& ambient = frame.scene.getAmbientLight();
    // Without its program the ambient light is still there, only not occluded.
    if (occlusion != nullptr &&
        quad.runFullScreen(
            frame, lightBuffer, {{ShaderConstants::kOcclusionTexture, occlusion}},
            [&](CShaderProgram& program) { program.setUniform(ShaderConstants::kAmbientLight, ambient); })) {
        return;
    }
    SPassState state;
    state.blendMode = EBlendMode::Additive;
    state.clearColor = glm::vec4(ambient, 1.0f);
    CRenderState::apply(state);
    glClear(GL_COLOR_BUFFER_BIT);
}
