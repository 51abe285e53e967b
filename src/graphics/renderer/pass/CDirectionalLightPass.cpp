#include "graphics/renderer/pass/CDirectionalLightPass.h"

#include "graphics/renderer/CFrameScene.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/deferred/directional_light_pass.ini";
const SPassNames kNames{"CDeferredRenderer::directionalLightPass",
                        "Shader program for directional light pass could not be retrieved.",
                        "Mesh object for directional light pass could not be retrieved."};

SPassState directionalLightState() {
    SPassState state;
    state.blendMode = EBlendMode::Additive;
    return state;
}

const SPassState kState = directionalLightState();

// Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1.
const glm::mat4 kShadowBias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f,
                            1.0f);

} // namespace

CDirectionalLightPass::CDirectionalLightPass() : quad(kNames) {}

bool CDirectionalLightPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initDirectionalLightPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

void CDirectionalLightPass::run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer) {
    if (!quad.find(frame.resources)) {
        return;
    }
    const glm::mat4 lightProjection = CShadowMapPass::lightProjection();
    const auto& lights = frame.scene.getDirectionalLights();
    for (std::size_t number = 0; number < lights.size(); ++number) {
        const SFrameDirectionalLight& light = lights[number];
        CShaderProgram& program = quad.begin(frame, kState, lightBuffer,
                                             {{sc::kDepthTexture, &inputs.depth},
                                              {sc::kNormalSpecularTexture, &inputs.normalSpecular},
                                              {sc::kShadowMap, &inputs.shadows.getTarget(number)}});
        program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
        program.setUniform(sc::kShadowViewProjectionBias, kShadowBias * lightProjection * light.view);
        program.setUniform(sc::kLightDirection, light.direction);
        program.setUniform(sc::kLightColor, light.color);
        program.setUniform(sc::kLightIntensity, light.intensity);
        program.setUniform(sc::kLightCastsShadow, static_cast<GLint>(inputs.shadows.isShadowed(number)));
        quad.drawMesh();
    }
    quad.reportGLError();
}
