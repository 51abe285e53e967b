/*
 * Draws one full-screen quad for each directional light and adds its contribution to the light
 * buffer. The depth and normal images describe the surface, while the shadow pass supplies each
 * light's shadow target and cascades. A light's place in the scene's list is also its number in
 * the shadow pass, so both must use the same order, and the shadow pass must have done its work
 * for the frame first.
 */
#include "graphics/renderer/pass/CDirectionalLightPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"
#include "graphics/resource/CShaderProgram.h"

#include <array>

namespace sc = ShaderConstants;

namespace {

enum ERead { kDepth, kNormalSpecular };
enum EWrite { kLight };

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "directional lights";
    pass.sites = sites;
    pass.programs = {{"data/shader/deferred/directional_light_pass.ini", "directional light pass"}};
    pass.reads = {"depth", "normalSpecular"};
    pass.writes = {"light"};
    return pass;
}

SPassState directionalLightState() {
    SPassState state;
    state.blendMode = EBlendMode::Additive;
    return state;
}

// Additive blending lets several lights sum up, on top of what the light buffer already holds.
const SPassState kState = directionalLightState();

// Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1.
const glm::mat4 kShadowBias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f,
                            1.0f);

} // namespace

// Keeps only a reference to the shadow pass, which must outlive this one.
CDirectionalLightPass::CDirectionalLightPass(const SPassSites& sites, const CShadowMapPass& shadows)
    : AFramePass(declare(sites)), shadows(shadows) {}

// Packs the cascades into one matrix array and four vectors. Each vector has a component for each
// cascade, so kCascadeCount may not exceed 4.
void CDirectionalLightPass::setCascades(CShaderProgram& program, const CShadowMapPass::SCascades& cascades) {
    std::array<glm::mat4, CascadeFit::kCascadeCount> toShadowMap;
    glm::vec4 splitFar(0.0f);
    glm::vec4 blendStart(0.0f);
    glm::vec4 texelSize(0.0f);
    glm::vec4 depthRange(0.0f);
    for (std::size_t cascade = 0; cascade < CascadeFit::kCascadeCount; ++cascade) {
        const CascadeFit::SCascade& fit = cascades.cascades[cascade];
        const auto index = static_cast<glm::length_t>(cascade);
        // The bias is applied after the light's projection: with w = 1, a clip x of -1 becomes 0.5
        // * -1 + 0.5 = 0, and 1 becomes 1.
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

bool CDirectionalLightPass::run(const SFrameContext& frame) {
    CPassProgram& quad = program(0);
    if (!quad.find(frame.resources)) {
        return false;
    }
    const auto& lights = frame.scene.getDirectionalLights();
    // The view axis, along which the cascades were split.
    const glm::vec3 viewAxis = -glm::vec3(frame.camera.view[0][2], frame.camera.view[1][2], frame.camera.view[2][2]);
    for (std::size_t number = 0; number < lights.size(); ++number) {
        const SFrameDirectionalLight& light = lights[number];
        // Begun anew for each light, because the shadow map bound with the other inputs differs
        // from light to light.
        CShaderProgram& program = quad.begin(frame, kState, io().target(kLight),
                                             {{sc::kDepthTexture, &io().read(kDepth)},
                                              {sc::kNormalSpecularTexture, &io().read(kNormalSpecular)},
                                              {sc::kShadowMap, &shadows.getTarget(number)}});
        program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
        program.setUniform(sc::kCameraPosition, frame.camera.position);
        // GLM indexes columns first, so view[i][2] runs along the third row; negated, it is the
        // camera's forward direction in world space. An identity view gives (0, 0, -1).
        program.setUniform(sc::kCameraDirection, viewAxis);
        const CShadowMapPass::SCascades& cascades = shadows.getCascades(number);
        // A light without cascades skips these uniforms, which then keep earlier values;
        // kLightCastsShadow is set to 0 below to tell the shader so.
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
    // One check after the loop covers all lights; with no lights nothing is drawn and the pass
    // still succeeds.
    quad.reportGLError();
    return true;
}
