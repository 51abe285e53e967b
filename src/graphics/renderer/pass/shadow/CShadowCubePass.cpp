#include "graphics/renderer/pass/shadow/CShadowCubePass.h"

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

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace {

// Each cube face sees exactly a quarter turn, so that neighbouring faces meet without overlap or gap.
constexpr float kFieldOfView = glm::radians(90.0f);
constexpr float kNearPlane = 0.01f;
constexpr float kFarFactor = 1.5f;
// The slope of a face's pyramid widened by 10 degrees on every side, tan(55 degrees): the soft-shadow taps of a pixel
// more than a fifth of a unit from the light reach no further past the face's edge.
constexpr float kWidenedSlope = 1.4281480f;
// Each soft-shadow tap compares the stored distance of one texel: blending distances across a silhouette before
// the comparison would not soften the shadow, and four texels per tap cost a software rasteriser four times as much.
const STextureSampling kSampling{GL_NEAREST};

// Directions and up vectors of the cube faces, in the order of GL's face targets (+x, -x, +y, -y, +z, -z).
struct SCubeFace {
    glm::vec3 direction;
    glm::vec3 up;
};

const SCubeFace kFaces[CShadowCubePass::kFaceCount] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, {{-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}}, {{0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}},
};

// Faces start at the largest float: nothing drawn means nothing in the way.
SPassState shadowCubeState() {
    SPassState state;
    state.depthTest = true;
    state.cullMode = ECullMode::Front;
    state.clearColor = glm::vec4(std::numeric_limits<float>::max());
    return state;
}

const SPassState kState = shadowCubeState();

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "shadows";
    pass.sites = sites;
    pass.programs = {{"data/shader/shadow_cube_pass.ini", "shadow cube pass", nullptr}};
    return pass;
}

} // namespace

CShadowCubePass::CShadowCubePass(const SPassSites& sites, CObjectAdmission& admission, SShadowStatistics& statistics)
    : AShadowPass(declare(sites), admission, statistics,
                  {CubeFaceSize::kLargest, CubeFaceSize::kSmallest, kBytesPerTexel}) {}

bool CShadowCubePass::initResources(IResourceManager*) {
    // One depth buffer of the largest side serves cubes of every side: a frame buffer draws where all its
    // attachments overlap, and binding it sets the viewport to the face last attached.
    depthTexture = std::make_shared<CTexture>();
    depthTexture->init(kSize, kSize, GL_DEPTH_COMPONENT24);
    depthTexture->applySampling(STextureSampling{});
    buffer.attach(depthTexture, GL_DEPTH_ATTACHMENT);
    if (!initStandIn()) {
        return false;
    }
    // Checked with a face of the stand-in in place, as every pass draws with a face; targets are made when first
    // used.
    detachTargets();
    return !PassSetup::reportGLError(initSite()) &&
           PassSetup::requireComplete(buffer, "Shadow cube buffer", initSite());
}

void CShadowCubePass::setSizedByImportance(bool sized) {
    sizedByImportance = sized;
    setSmallestSide(sized ? CubeFaceSize::kSmallest : kSize);
}

void CShadowCubePass::detachTargets() {
    buffer.attachCubeFace(standIn, 0, GL_COLOR_ATTACHMENT0);
}

std::shared_ptr<CTexture> CShadowCubePass::makeTarget(std::uint32_t size) const {
    auto texture = std::make_shared<CTexture>();
    if (texture->initCubeMap(size, kFormat)) {
        texture->applySampling(kSampling);
    }
    return texture;
}

bool CShadowCubePass::run(const SFrameContext& frame) {
    rankLights(frame);
    const std::uint64_t revision = frame.resources.getRevision();
    const SViewBounds view{CFrustum(frame.camera.projection * frame.camera.view),
                           CFrustum::cornersOf(frame.camera.inverseViewProjection)};
    const auto& lights = frame.scene.getPointLights();
    for (std::size_t number = 0; number < lights.size(); ++number) {
        CShadowCache* shadow = shadowOf(number);
        if (shadow == nullptr) {
            continue;
        }
        const SFramePointLight& light = lights[number];
        const glm::mat4 projection = glm::perspective(kFieldOfView, 1.0f, kNearPlane, kFarFactor * light.radius);
        // The faces share the projection and the light's place; they differ only by a turn.
        const glm::mat4 placement = glm::translate(projection, -light.position);
        collectCasters(frame, light);
        FaceSet stale{};
        for (unsigned face = 0; face < kFaceCount; ++face) {
            if (faceMeetsView(view, light, face)) {
                takeFaceCasters(CFrustum(projection * faceViewOf(light.position, face)), shadow->beginFrame(face));
                stale[face] = !shadow->isCurrent(face, placement, revision);
            }
        }
        const bool drawn = std::find(stale.begin(), stale.end(), true) != stale.end();
        if (drawn && !drawFaces(frame, light.position, projection, *shadow, stale)) {
            continue;
        }
        for (unsigned face = 0; face < kFaceCount; ++face) {
            if (stale[face]) {
                shadow->markDrawn(face, placement, revision);
            }
        }
        countShadow(drawn);
    }
    return true;
}

glm::mat4 CShadowCubePass::faceViewOf(const glm::vec3& position, unsigned face) {
    return glm::lookAt(position, position + kFaces[face].direction, kFaces[face].up);
}

// The pixels that read a face lie within the light's reach and in the face's quarter-turn pyramid, widened by the
// reach of the soft-shadow taps, which may read a neighbouring face near an edge. A face whose widened pyramid and
// the view volume have a plane between them is read by no pixel in view. Either volume's planes are tried in turn.
bool CShadowCubePass::faceMeetsView(const SViewBounds& view, const SFramePointLight& light, unsigned face) {
    const glm::vec3& axis = kFaces[face].direction;
    const glm::vec3& up = kFaces[face].up;
    const glm::vec3 across = glm::cross(axis, up);
    const glm::vec3 apex = light.position;
    const glm::vec3 centre = apex + axis * light.radius;
    const float spread = light.radius * kWidenedSlope;
    const std::array<glm::vec3, 5> pyramid = {apex, centre + (up + across) * spread, centre + (up - across) * spread,
                                              centre - (up + across) * spread, centre - (up - across) * spread};
    if (!view.frustum.mayMeetHullOf(pyramid)) {
        return false;
    }
    for (const glm::vec3& side : {up, -up, across, -across}) {
        // Inward normal of the pyramid's side plane towards this side.
        const glm::vec3 inward = axis * kWidenedSlope - side;
        bool allOutside = true;
        for (const glm::vec3& corner : view.corners) {
            allOutside = allOutside && glm::dot(inward, corner - apex) < 0.0f;
        }
        if (allOutside) {
            return false;
        }
    }
    return true;
}

void CShadowCubePass::rankLights(const SFrameContext& frame) {
    const CFrustum view(frame.camera.projection * frame.camera.view);
    const auto& lights = frame.scene.getPointLights();
    importance.clear();
    sides.clear();
    for (std::size_t number = 0; number < lights.size(); ++number) {
        const SFramePointLight& light = lights[number];
        const bool asks = light.castsShadow && light.radius > 0.0f && light.intensity > 0.0f &&
                          view.intersectsSphere(light.position, light.radius);
        const float distance = std::max(glm::distance(light.position, frame.camera.position), 0.1f * light.radius);
        const float brightness = light.intensity * std::max({light.color.r, light.color.g, light.color.b});
        importance.push_back(asks ? brightness * light.radius / distance : 0.0f);
        const float texels =
            CubeFaceSize::wantedTexels(light.radius, distance, frame.camera.projection[1][1], frame.height);
        sides.push_back(sizedByImportance ? CubeFaceSize::choose(texels, getSlots().sideOf(number)) : kSize);
    }
    assignSlots(importance, sides);
}

void CShadowCubePass::collectCasters(const SFrameContext& frame, const SFramePointLight& light) {
    inReach.clear();
    // A caster beyond the radius cannot stand between the light and a point it lights.
    for (const SFrameObject& object : frame.scene.getObjects()) {
        if (admission.admit(object, admissionPolicy) &&
            glm::distance(object.caster.position, light.position) < light.radius + object.caster.boundingRadius) {
            inReach.push_back(object.caster);
        }
    }
}

void CShadowCubePass::takeFaceCasters(const CFrustum& faceVolume, std::vector<SShadowCaster>& casters) const {
    for (const SShadowCaster& caster : inReach) {
        if (faceVolume.intersectsSphere(caster.position, caster.boundingRadius)) {
            casters.push_back(caster);
        }
    }
}

bool CShadowCubePass::drawFaces(const SFrameContext& frame, const glm::vec3& position, const glm::mat4& projection,
                                const CShadowCache& shadow, const FaceSet& faces) {
    CPassProgram& casters = program(0);
    if (!casters.find(frame.resources)) {
        return false;
    }
    if (!shadow.getTarget()->isValid()) {
        LOG_ERROR_AT(site(), "Shadow cube of a further point light could not be created.");
        return false;
    }
    CRenderState::apply(kState);
    CShaderProgram& shader = casters.getProgram();
    shader.setUniform(ShaderConstants::kLightPosition, position);
    shader.setUniform(ShaderConstants::kProjection, projection);
    drawer.beginPass();
    for (unsigned face = 0; face < kFaceCount; ++face) {
        if (!faces[face]) {
            continue;
        }
        buffer.attachCubeFace(shadow.getTarget(), face, GL_COLOR_ATTACHMENT0);
        buffer.bind();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shader.setUniform(ShaderConstants::kView, faceViewOf(position, face));
        for (const SShadowCaster& caster : shadow.getCasters(face)) {
            drawer.draw(caster, shader, frame.resources);
        }
    }
    return !PassSetup::reportGLError(site());
}
