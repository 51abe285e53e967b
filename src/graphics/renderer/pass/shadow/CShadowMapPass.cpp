#include "graphics/renderer/pass/shadow/CShadowMapPass.h"

#include "debug/CLogger.h"
#include "graphics/renderer/CFrameScene.h"
#include "graphics/renderer/CFrustum.h"
#include "graphics/renderer/SFrameContext.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/core/CRenderState.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/CTexture.h"
#include "graphics/resource/IGraphicsResourceManager.h"

#include <algorithm>

namespace {

const char* const kProgramFile = "data/shader/shadow_map_pass.ini";
const char* const kFunction = "CDeferredRenderer::shadowMapPass";
constexpr float kHalfExtent = 150.0f;
// The directional light's filter reads every tap at a texel centre and compares it there itself.
const STextureSampling kSampling{GL_NEAREST, GL_CLAMP_TO_EDGE, true};

SPassState shadowMapState() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kState = shadowMapState();
const CObjectAdmission::SPolicy kAdmission{kFunction, false, true};

} // namespace

bool CShadowMapPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initShadowMapPass";
    if (!PassSetup::loadProgram(resourceManager, kProgramFile, function, programId)) {
        return false;
    }
    initTarget = makeTarget(kSize);
    // Depth only: with no colour attachment the frame buffer draws to no colour buffer.
    buffer.attach(initTarget, GL_DEPTH_ATTACHMENT);
    attached = initTarget.get();
    return initStandIn() && !PassSetup::reportGLError(function) &&
           PassSetup::requireComplete(buffer, "Shadow map buffer", function);
}

std::shared_ptr<CTexture> CShadowMapPass::makeTarget(std::uint32_t size) const {
    auto texture = std::make_shared<CTexture>();
    if (texture->init(size, size, kFormat)) {
        texture->applySampling(kSampling);
    }
    return texture;
}

glm::mat4 CShadowMapPass::lightProjection() {
    glm::mat4 projection(1.0f);
    projection[0][0] = 1.0f / kHalfExtent;
    projection[1][1] = 1.0f / kHalfExtent;
    projection[2][2] = -1.0f / kHalfExtent;
    return projection;
}

void CShadowMapPass::run(const SFrameContext& frame) {
    const glm::mat4 projection = lightProjection();
    const std::uint64_t revision = frame.resources.getRevision();
    const auto& lights = frame.scene.getDirectionalLights();
    rankLights(frame);
    for (std::size_t number = 0; number < lights.size(); ++number) {
        CShadowCache* shadow = shadowOf(number);
        if (shadow == nullptr) {
            continue;
        }
        const SFrameDirectionalLight& light = lights[number];
        collectCasters(frame, projection * light.view, shadow->beginFrame());
        update(*shadow, glm::vec4(light.direction, 0.0f), revision,
               [&] { return draw(frame, light.view, projection, *shadow); });
    }
}

void CShadowMapPass::rankLights(const SFrameContext& frame) {
    importance.clear();
    for (const SFrameDirectionalLight& light : frame.scene.getDirectionalLights()) {
        const float brightness = light.intensity * std::max({light.color.r, light.color.g, light.color.b});
        importance.push_back(light.castsShadow && brightness > 0.0f ? brightness : 0.0f);
    }
    assignSlots(importance);
}

void CShadowMapPass::collectCasters(const SFrameContext& frame, const glm::mat4& lightViewProjection,
                                    std::vector<SShadowCaster>& casters) {
    const CFrustum volume(lightViewProjection);
    for (const SFrameObject& object : frame.scene.getObjects()) {
        if (admission.admit(object, kAdmission) &&
            volume.intersectsSphere(object.caster.position, object.caster.boundingRadius)) {
            casters.push_back(object.caster);
        }
    }
}

bool CShadowMapPass::draw(const SFrameContext& frame, const glm::mat4& view, const glm::mat4& projection,
                          const CShadowCache& shadow) {
    CShaderProgram* program = frame.resources.getShaderProgram(programId);
    if (program == nullptr) {
        LOG_ERROR(kFunction, "Shader program for shadow map pass could not be retrieved.");
        return false;
    }
    if (!shadow.getTarget()->isValid()) {
        LOG_ERROR(kFunction, "Shadow map of a further directional light could not be created.");
        return false;
    }
    if (attached != shadow.getTarget().get()) {
        buffer.attach(shadow.getTarget(), GL_DEPTH_ATTACHMENT);
        attached = shadow.getTarget().get();
    }
    buffer.bind();
    CRenderState::apply(kState);
    glClear(GL_DEPTH_BUFFER_BIT);
    program->setUniform(ShaderConstants::kView, view);
    program->setUniform(ShaderConstants::kProjection, projection);
    drawer.beginPass();
    for (const SShadowCaster& caster : shadow.getCasters()) {
        drawer.draw(caster, *program, frame.resources);
    }
    return !PassSetup::reportGLError(kFunction);
}
