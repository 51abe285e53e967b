/*
 * Adds the point lights to the light buffer one sphere at a time. For each light, run decides
 * whether this pass is to draw it, tests its sphere against the view, then sets up and draws the
 * shared mesh with that light's uniforms. The shadow pass is asked by the light's index in the
 * scene list, so its shadows must be settled before run. The light buffer is made here, but other
 * passes may add to it as well.
 */
#include "graphics/renderer/pass/CPointLightPass.h"

#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/CFrustum.h"
#include "graphics/renderer/frame/CLightTiles.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/pass/CGeometryPass.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

// Positions in pass.reads and pass.writes, so the order here and there must agree.
enum ERead { kDepth, kNormalSpecular };
enum EWrite { kLight };

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "point lights";
    pass.sites = sites;
    pass.programs = {{"data/shader/deferred/point_light_pass.ini", "point light pass", "data/mesh/sphere.obj",
                      "point light volume"}};
    // The volumes are tested against a copy of the geometry buffer's depth.
    pass.creates = {{"Light buffer",
                     {{"light", GL_RGBA16F}},
                     {nullptr, GL_NONE},
                     CGeometryPass::kDepthFormat,
                     "Failed to create color texture for light pass frame buffer."}};
    pass.reads = {"depth", "normalSpecular"};
    pass.writes = {"light"};
    return pass;
}

// Light volumes are spheres drawn from the inside (back faces), so a camera within one is still lit. A surface
// behind the sphere's far side is out of the light's reach: the scene's depth rejects it before it is shaded, and
// clamping keeps a sphere that reaches past the far plane whole.
SPassState pointLightState() {
    // Take a light 10 units ahead with radius 2, whose far side is at 12. A wall at 15 fails the
    // test, since 12 is not at or beyond 15, while a surface at 11 passes. One at 5, in front of
    // the whole sphere, passes too: the test rejects only what lies behind. Depth writes stay off
    // because a sphere's far side would otherwise replace the scene depth that later lights are
    // tested against.
    SPassState state;
    state.cullMode = ECullMode::Front;
    state.blendMode = EBlendMode::Additive;
    state.depthTest = true;
    state.depthWrite = false;
    state.depthFunction = GL_GEQUAL;
    state.depthClamp = true;
    return state;
}

const SPassState kState = pointLightState();

} // namespace

CPointLightPass::CPointLightPass(const SPassSites& sites, const AShadowPass& shadows)
    : AFramePass(declare(sites)), shadows(shadows) {}

bool CPointLightPass::run(const SFrameContext& frame) {
    CPassProgram& sphere = program(0);
    if (!sphere.find(frame.resources)) {
        return false;
    }
    transform.setView(frame.camera.view);
    transform.setProjection(frame.camera.projection);
    const CFrustum view(frame.camera.projection * frame.camera.view);
    const auto& lights = frame.scene.getPointLights();
    drawnLights = 0;
    culledLights = 0;
    for (std::size_t number = 0; number < lights.size(); ++number) {
        const SFramePointLight& light = lights[number];
        const bool shadowed = shadows.isShadowed(number);
        // Lights left to the tiles count as neither drawn nor culled. Of 5 lights with 2 shadowed,
        // one of those out of view, the counts are 1 drawn and 1 culled.
        if (shadowedOnly && !shadowed) {
            continue;
        }
        if (!CLightTiles::canLight(light) || !view.intersectsSphere(light.position, light.radius)) {
            ++culledLights;
            continue;
        }
        ++drawnLights;
        transform.setTranslation(light.position);
        // The light's radius is used directly as the scale, so the volume matches its reach only
        // if the mesh is a sphere of radius 1.
        transform.setScale(glm::vec3(light.radius));
        transform.setRotation(glm::vec3(0.0f));
        // begin is repeated for each light because the shadow cube on unit 2 changes with it. The
        // sampler gets a cube even for a light without a shadow; kLightCastsShadow tells the
        // program which case it has.
        CShaderProgram& program = sphere.begin(frame, kState, io().target(kLight),
                                               {{sc::kDepthTexture, &io().read(kDepth)},
                                                {sc::kNormalSpecularTexture, &io().read(kNormalSpecular)},
                                                {sc::kShadowCube, &shadows.getTarget(number)}});
        program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
        program.setUniform(sc::kModelViewProjection, transform.getModelViewProjectionMatrix());
        program.setUniform(sc::kLightPosition, light.position);
        program.setUniform(sc::kLightRadius, light.radius);
        program.setUniform(sc::kLightColor, light.color);
        program.setUniform(sc::kLightIntensity, light.intensity);
        program.setUniform(sc::kLightCastsShadow, static_cast<GLint>(shadowed));
        sphere.drawMesh();
    }
    sphere.reportGLError();
    return true;
}
