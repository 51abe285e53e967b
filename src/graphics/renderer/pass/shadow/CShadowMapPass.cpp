/*
 * Draws the depth of shadow casters as seen from directional lights, one array layer per cascade.
 * Each frame run ranks the lights for slots, measures a bound around the casters, fits cascades to
 * the camera's view for each light with a slot, and draws the layers whose matrix, casters or
 * resource revision changed. The fitted cascades stay in lightCascades for getCascades to hand
 * out, and a count of zero there means the light has no usable shadow this frame.
 */
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"

#include "debug/CLogger.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/gl/CTexture.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/CFrustum.h"
#include "graphics/renderer/frame/PassSetup.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/IGraphicsResourceManager.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace CascadeFit;

// The light pass filters with the hardware's comparison of the four texels around each tap.
const STextureSampling kSampling{GL_LINEAR, GL_CLAMP_TO_EDGE, true};

SPassState shadowMapState() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kState = shadowMapState();

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "shadows";
    pass.sites = sites;
    pass.programs = {{"data/shader/shadow_map_pass.ini", "shadow map pass", nullptr}};
    return pass;
}

// Objects the geometry pass draws: they receive shadows and cast them.
bool takesPartInShadows(const SFrameObject& object) {
    // An infinite or NaN radius would spoil the bound that measureBound builds from all casters,
    // so such objects are left out.
    return object.state == SFrameObject::EState::Drawable && !object.customShader &&
           std::isfinite(object.caster.boundingRadius);
}

} // namespace

// The largest and smallest side are the same, so maps do not shrink with importance as cubes do; a
// target costs two bytes per texel in each layer.
CShadowMapPass::CShadowMapPass(const SPassSites& sites, CObjectAdmission& admission, SShadowStatistics& statistics)
    : AShadowPass(declare(sites), admission, statistics, {kSize, kSize, 2ull * kLayers}) {
    admissionPolicy.customShadersUnsupported = true;
}

bool CShadowMapPass::initResources(IResourceManager*) {
    if (!initStandIn()) {
        return false;
    }
    // Depth only: with no colour attachment the frame buffer draws to no colour buffer. Checked with the stand-in's
    // layer in place; targets are made when first used.
    detachTargets();
    return !PassSetup::reportGLError(initSite()) && PassSetup::requireComplete(buffer, "Shadow map buffer", initSite());
}

void CShadowMapPass::detachTargets() {
    buffer.attachLayer(standIn, 0, GL_DEPTH_ATTACHMENT);
}

std::shared_ptr<CTexture> CShadowMapPass::makeTarget(std::uint32_t size) const {
    auto texture = std::make_shared<CTexture>();
    if (texture->initArray(size, kLayers, kFormat)) {
        texture->applySampling(kSampling);
    }
    // Returned even when its storage could not be made: initStandIn and draw ask isValid before
    // they rely on it.
    return texture;
}

const CShadowMapPass::SCascades& CShadowMapPass::getCascades(std::size_t light) const {
    // A light past the end of the list, as before the first run, gets the empty set.
    return light < lightCascades.size() ? lightCascades[light] : none;
}

bool CShadowMapPass::run(const SFrameContext& frame) {
    const auto& lights = frame.scene.getDirectionalLights();
    rankLights(frame);
    // The bound serves only the fitting of cascades, so a frame without any slot in use skips the
    // walk over the objects.
    if (getSlots().getUsedSlots() > 0) {
        measureBound(frame);
    }
    lightCascades.resize(lights.size());
    for (std::size_t number = 0; number < lights.size(); ++number) {
        SCascades& fitted = lightCascades[number];
        // Resizing keeps the entries of the last frame, so the count is reset before any way out
        // of this step; a light that lost its slot would otherwise still offer old cascades.
        fitted.count = 0;
        CShadowCache* shadow = shadowOf(number);
        if (shadow == nullptr) {
            continue;
        }
        fitCascades(frame, lights[number].view, fitted);
        if (fitted.count > 0 && !updateCascades(frame, *shadow, fitted)) {
            // Some layers may not have been drawn, so none of the light's cascades is offered.
            fitted.count = 0;
        }
    }
    return true;
}

void CShadowMapPass::rankLights(const SFrameContext& frame) {
    importance.clear();
    for (const SFrameDirectionalLight& light : frame.scene.getDirectionalLights()) {
        // The strongest colour channel counts: intensity 2 with colour (0.5, 1, 0.25) gives 2.
        // Lights that ask for no shadow still get an entry, zero, so that positions in the list
        // match the light numbers.
        const float brightness = light.intensity * std::max({light.color.r, light.color.g, light.color.b});
        importance.push_back(light.castsShadow && brightness > 0.0f ? brightness : 0.0f);
    }
    assignSlots(importance);
}

// Takes the box around all casters' spheres, then the sphere around that box. Two casters of
// radius 1 at x = 0 and x = 4 give a box from (-1, -1, -1) to (5, 1, 1), so the centre is (2, 0,
// 0) and the radius half of the square root of 44, about 3.3.
void CShadowMapPass::measureBound(const SFrameContext& frame) {
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    bool found = false;
    for (const SFrameObject& object : frame.scene.getObjects()) {
        // Admission reports, once, the objects that no shadow can take.
        if (!admission.admit(object, admissionPolicy) || !takesPartInShadows(object)) {
            continue;
        }
        const glm::vec3 reach(object.caster.boundingRadius);
        // The first caster replaces the starting zeros, which would otherwise pull the world's
        // origin into the box.
        low = found ? glm::min(low, object.caster.position - reach) : object.caster.position - reach;
        high = found ? glm::max(high, object.caster.position + reach) : object.caster.position + reach;
        found = true;
    }
    bound.centre = 0.5f * (low + high);
    // A negative radius marks that no caster was found; a single caster with radius zero gives
    // zero.
    bound.radius = found ? 0.5f * glm::length(high - low) : -1.0f;
}

void CShadowMapPass::fitCascades(const SFrameContext& frame, const glm::mat4& lightView, SCascades& fitted) const {
    SViewVolume volume;
    if (!viewVolumeOf(frame.camera.view, frame.camera.projection, volume)) {
        // The count stays at the zero that run set, so the light goes without cascades this frame.
        return;
    }
    // Passes the fitting each caster's position and radius through a callback, so that no list has
    // to be built for it.
    const auto forEachCaster = [&](auto&& take) {
        for (const SFrameObject& object : frame.scene.getObjects()) {
            if (takesPartInShadows(object)) {
                take(object.caster.position, object.caster.boundingRadius);
            }
        }
    };
    fitted.count = fitAll(volume, bound, lightView, kSize, forEachCaster, fitted.cascades);
}

// Appends to the given list, which beginFrame has just emptied. A caster is taken when its sphere
// meets the volume of the cascade's matrix.
void CShadowMapPass::collectCasters(const SFrameContext& frame, const glm::mat4& lightViewProjection,
                                    std::vector<SShadowCaster>& casters) {
    const CFrustum volume(lightViewProjection);
    for (const SFrameObject& object : frame.scene.getObjects()) {
        if (admission.admit(object, admissionPolicy) &&
            volume.intersectsSphere(object.caster.position, object.caster.boundingRadius)) {
            casters.push_back(object.caster);
        }
    }
}

bool CShadowMapPass::updateCascades(const SFrameContext& frame, CShadowCache& shadow, const SCascades& fitted) {
    const std::uint64_t revision = frame.resources.getRevision();
    bool drawnAny = false;
    for (std::size_t layer = 0; layer < fitted.count; ++layer) {
        const glm::mat4& viewProjection = fitted.cascades[layer].viewProjection;
        // Collected before update, which compares this list with the one the layer was last drawn
        // from and draws from it if they differ.
        collectCasters(frame, viewProjection, shadow.beginFrame(layer));
        bool drawn = false;
        if (!update(shadow, layer, viewProjection, revision, drawn,
                    [&] { return draw(frame, viewProjection, shadow, layer); })) {
            // Layers finished before the failure stay marked as drawn in the cache, but the light
            // is not counted for this frame.
            return false;
        }
        drawnAny = drawnAny || drawn;
    }
    // Counted once per light, not per layer: one layer drawn and the others reused adds one to the
    // drawn shadows.
    countShadow(drawnAny);
    return true;
}

bool CShadowMapPass::draw(const SFrameContext& frame, const glm::mat4& viewProjection, const CShadowCache& shadow,
                          std::size_t layer) {
    CPassProgram& casters = program(0);
    // The program and target are checked before any GL state is touched, so a failure here leaves
    // the frame buffer as it was.
    if (!casters.find(frame.resources)) {
        return false;
    }
    if (!shadow.getTarget()->isValid()) {
        LOG_ERROR_AT(site(), "Shadow map of a further directional light could not be created.");
        return false;
    }
    buffer.attachLayer(shadow.getTarget(), static_cast<unsigned>(layer), GL_DEPTH_ATTACHMENT);
    buffer.bind();
    // Applied before the clear, because glClear obeys the depth write mask.
    CRenderState::apply(kState);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The fitted matrix takes world positions to the cascade's clip space at once.
    CShaderProgram& shader = casters.getProgram();
    shader.setUniform(ShaderConstants::kView, viewProjection);
    shader.setUniform(ShaderConstants::kProjection, glm::mat4(1.0f));
    drawer.beginPass();
    for (const SShadowCaster& caster : shadow.getCasters(layer)) {
        drawer.draw(caster, shader, frame.resources);
    }
    // A GL error makes update return before it marks the layer as drawn.
    return !PassSetup::reportGLError(site());
}
