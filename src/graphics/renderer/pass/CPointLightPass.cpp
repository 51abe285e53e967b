#include "graphics/renderer/pass/CPointLightPass.h"

#include "debug/CLogger.h"
#include "graphics/renderer/CLightTiles.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/CFrustum.h"
#include "graphics/renderer/pass/shadow/AShadowPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/deferred/point_light_pass.ini";
const char* const kSphereMeshFile = "data/mesh/sphere.obj";
const SPassNames kNames{"CDeferredRenderer::pointLightPass",
                        "Shader program for point light pass could not be retrieved.",
                        "Mesh object for point light pass could not be retrieved."};

// Light volumes are spheres drawn from the inside (back faces), so a camera within one is still lit. A surface
// behind the sphere's far side is out of the light's reach: the scene's depth rejects it before it is shaded, and
// clamping keeps a sphere that reaches past the far plane whole.
SPassState pointLightState() {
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

CPointLightPass::CPointLightPass() : sphere(kNames) {}

bool CPointLightPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initPointLightPass";
    if (!sphere.loadProgram(resourceManager, kProgramFile, function)) {
        return false;
    }
    if (!sphere.loadMesh(resourceManager, kSphereMeshFile)) {
        LOG_ERROR(function, "Failed to load point light volume mesh %s.", kSphereMeshFile);
        return false;
    }
    return true;
}

void CPointLightPass::run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& lightBuffer) {
    if (!sphere.find(frame.resources)) {
        return;
    }
    transform.setView(frame.camera.view);
    transform.setProjection(frame.camera.projection);
    const CFrustum view(frame.camera.projection * frame.camera.view);
    const auto& lights = frame.scene.getPointLights();
    drawnLights = 0;
    culledLights = 0;
    for (std::size_t number = 0; number < lights.size(); ++number) {
        const SFramePointLight& light = lights[number];
        const bool shadowed = inputs.shadows.isShadowed(number);
        if (inputs.shadowedOnly && !shadowed) {
            continue;
        }
        if (!CLightTiles::canLight(light) || !view.intersectsSphere(light.position, light.radius)) {
            ++culledLights;
            continue;
        }
        ++drawnLights;
        transform.setTranslation(light.position);
        transform.setScale(glm::vec3(light.radius));
        transform.setRotation(glm::vec3(0.0f));
        CShaderProgram& program = sphere.begin(frame, kState, lightBuffer,
                                               {{sc::kDepthTexture, &inputs.depth},
                                                {sc::kNormalSpecularTexture, &inputs.normalSpecular},
                                                {sc::kShadowCube, &inputs.shadows.getTarget(number)}});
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
}
