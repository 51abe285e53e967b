#include "graphics/renderer/pass/CDirectionalLightPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"
#include "graphics/resource/CShaderProgram.h"

#include <array>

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

void CDirectionalLightPass::setCascades(CShaderProgram& program, const CShadowMapPass::SCascades& cascades) {
    std::array<glm::mat4, CascadeFit::kCascadeCount> toShadowMap;
    glm::vec4 splitFar(0.0f);
    glm::vec4 blendStart(0.0f);
    glm::vec4 texelSize(0.0f);
    glm::vec4 depthRange(0.0f);
    for (std::size_t cascade = 0; cascade < CascadeFit::kCascadeCount; ++cascade) {
        const CascadeFit::SCascade& fit = cascades.cascades[cascade];
        const auto index = static_cast<glm::length_t>(cascade);
        toShadowMap[cascade] = kShadowBias * fit.viewProjection;
        splitFar[index] = fit.splitFar;
        blendStart[index] = fit.blendStart;
        texelSize[index] = fit.texelSize;
        depthRange[index] = fit.depthRange;
    }
    program.setUniform(sc::kShadowViewProjectionBias, toShadowMap.data(), static_cast<GLsizei>(toShadowMap.size()));
    program.setUniform(sc::kCascadeSplitFar, splitFar);
    program.setUniform(sc::kCascadeBlendStart, blendStart);
    program.setUniform(sc::kCascadeTexelSize, texelSize);
    program.setUniform(sc::kCascadeDepthRange, depthRange);
}

bool CDirectionalLightPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initDirectionalLightPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

void CDirectionalLightPass::run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer) {
    if (!quad.find(frame.resources)) {
        return;
    }
    const auto& lights = frame.scene.getDirectionalLights();
    // The view axis, along which the cascades were split.
    const glm::vec3 viewAxis = -glm::vec3(frame.camera.view[0][2], frame.camera.view[1][2], frame.camera.view[2][2]);
    for (std::size_t number = 0; number < lights.size(); ++number) {
        const SFrameDirectionalLight& light = lights[number];
        CShaderProgram& program = quad.begin(frame, kState, lightBuffer,
                                             {{sc::kDepthTexture, &inputs.depth},
                                              {sc::kNormalSpecularTexture, &inputs.normalSpecular},
                                              {sc::kShadowMap, &inputs.shadows.getTarget(number)}});
        program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
        program.setUniform(sc::kCameraPosition, frame.camera.position);
        program.setUniform(sc::kCameraDirection, viewAxis);
        const CShadowMapPass::SCascades& cascades = inputs.shadows.getCascades(number);
        if (cascades.count > 0) {
            setCascades(program, cascades);
        }
        program.setUniform(sc::kLightDirection, light.direction);
        program.setUniform(sc::kLightColor, light.color);
        program.setUniform(sc::kLightIntensity, light.intensity);
        program.setUniform(sc::kLightCastsShadow, static_cast<GLint>(cascades.count > 0));
        program.setUniform(sc::kShowCascades, static_cast<GLint>(frame.settings.showCascades));
        quad.drawMesh();
    }
    quad.reportGLError();
}
