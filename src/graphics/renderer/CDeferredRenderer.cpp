#include "graphics/renderer/CDeferredRenderer.h"

#include "camera/ICamera.h"
#include "camera/StaticCamera.h"
#include "debug/CLogger.h"
#include "graphics/renderer/CFrustum.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/core/CRenderBuffer.h"
#include "graphics/renderer/core/CRenderState.h"
#include "graphics/resource/CMaterial.h"
#include "graphics/resource/CMesh.h"
#include "graphics/resource/CShaderProgram.h"
#include "graphics/resource/CTexture.h"
#include "graphics/resource/GLError.h"
#include "graphics/resource/IGraphicsResourceManager.h"
#include "graphics/window/IWindow.h"
#include "resource/core/IResourceManager.h"
#include "scene/IScene.h"
#include "scene/ISceneQuery.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace sc = ShaderConstants;

namespace {

const char* const kGeometryProgramFile = "data/shader/deferred/geometry_pass.ini";
const char* const kShadowMapProgramFile = "data/shader/shadow_map_pass.ini";
const char* const kShadowCubeProgramFile = "data/shader/shadow_cube_pass.ini";
const char* const kPointLightProgramFile = "data/shader/deferred/point_light_pass.ini";
const char* const kDirectionalLightProgramFile = "data/shader/deferred/directional_light_pass.ini";
const char* const kIlluminationProgramFile = "data/shader/deferred/illumination_pass.ini";
const char* const kFxaaProgramFile = "data/shader/post/fxaa_pass.ini";
const char* const kFogProgramFile = "data/shader/post/fog_pass.ini";
const char* const kGaussBlurVerticalProgramFile = "data/shader/post/gauss_blur_vertical_pass.ini";
const char* const kGaussBlurHorizontalProgramFile = "data/shader/post/gauss_blur_horizontal_pass.ini";
const char* const kDepthOfFieldProgramFile = "data/shader/post/depth_of_field_pass.ini";
const char* const kDisplayProgramFile = "data/shader/display_pass.ini";
const char* const kVisualizeDepthProgramFile = "data/shader/debug/visualize_depth_buffer_pass.ini";
const char* const kSphereMeshFile = "data/mesh/sphere.obj";
const char* const kScreenQuadMeshFile = "data/mesh/screen_quad.obj";

// Window-sized targets start at this size and follow the window from the first frame on.
constexpr std::uint32_t kInitialWidth = 800;
constexpr std::uint32_t kInitialHeight = 600;
constexpr std::uint32_t kShadowMapSize = 4000;
// The light buffer's depth is a copy of the geometry buffer's, which needs the same format.
constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT24;
constexpr std::uint32_t kShadowCubeSize = 1024;
constexpr unsigned kCubeFaceCount = 6;

// The shadow map covers a 300-unit cube around the origin along the light direction.
constexpr float kShadowMapHalfExtent = 150.0f;
// Each cube face sees exactly a quarter turn, so that neighbouring faces meet without overlap or gap.
constexpr float kShadowCubeFieldOfView = glm::radians(90.0f);
constexpr float kShadowCubeNearPlane = 0.01f;
constexpr float kShadowCubeFarFactor = 1.5f;
// The directional light's filter reads every tap at a texel centre and compares it there itself.
const STextureSampling kShadowMapSampling{GL_NEAREST, GL_CLAMP_TO_EDGE, true};
// Each soft-shadow tap compares the stored distance of one texel: blending distances across a silhouette before
// the comparison would not soften the shadow, and four texels per tap cost a software rasteriser four times as much.
const STextureSampling kShadowCubeSampling{GL_NEAREST};

constexpr float kBlurStrength = 3.0f;
constexpr float kVisualizedNearPlane = 0.01f;
constexpr float kVisualizedFarPlane = 1000.0f;

enum EDisplayMode { kDisplayDiffuseGlow = 1, kDisplayDepth = 2, kDisplayNormalSpecular = 3, kDisplayLight = 4 };

// Directions and up vectors of the cube faces, in the order of GL's face targets (+x, -x, +y, -y, +z, -z).
struct SCubeFace {
    glm::vec3 direction;
    glm::vec3 up;
};

const SCubeFace kCubeFaces[kCubeFaceCount] = {
    {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}, {{-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {{0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}}, {{0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}},
};

// Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1.
const glm::mat4 kShadowBias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f,
                            1.0f);

// Raster state of each kind of pass. Object passes test depth; light passes add up without depth; full-screen
// passes overwrite their target.
SPassState objectState(ECullMode cullMode, const glm::vec4& clearColor = glm::vec4(0.0f)) {
    SPassState state;
    state.depthTest = true;
    state.cullMode = cullMode;
    state.clearColor = clearColor;
    return state;
}

SPassState lightState(ECullMode cullMode, const glm::vec4& clearColor = glm::vec4(0.0f)) {
    SPassState state;
    state.cullMode = cullMode;
    state.blendMode = EBlendMode::Additive;
    state.clearColor = clearColor;
    return state;
}

const SPassState kGeometryState = objectState(ECullMode::Back);
const SPassState kShadowMapState = objectState(ECullMode::Back);
// Cube faces start at the largest float: nothing drawn means nothing in the way.
const SPassState kShadowCubeState = objectState(ECullMode::Front, glm::vec4(std::numeric_limits<float>::max()));
// Light volumes are spheres drawn from the inside (back faces), so a camera within one is still lit. A surface
// behind the sphere's far side is out of the light's reach: the scene's depth rejects it before it is shaded, and
// clamping keeps a sphere that reaches past the far plane whole.
SPassState pointLightState() {
    SPassState state = lightState(ECullMode::Front);
    state.depthTest = true;
    state.depthWrite = false;
    state.depthFunction = GL_GEQUAL;
    state.depthClamp = true;
    return state;
}
const SPassState kPointLightState = pointLightState();
const SPassState kDirectionalLightState = lightState(ECullMode::Back);
const SPassState kFullScreenState{};

const SPassNames kPointLightNames{"CDeferredRenderer::pointLightPass",
                                  "Shader program for point light pass could not be retrieved.",
                                  "Mesh object for point light pass could not be retrieved."};
const SPassNames kDirectionalLightNames{"CDeferredRenderer::directionalLightPass",
                                        "Shader program for directional light pass could not be retrieved.",
                                        "Mesh object for directional light pass could not be retrieved."};
const SPassNames kIlluminationNames{"CDeferredRenderer::illuminationPass",
                                    "Shader program for illumination pass could not be retrieved.",
                                    "Mesh object for illumination pass could not be retrieved."};
const SPassNames kFxaaNames{"CDeferredRenderer::fxaaPass", "Shader program for fxaa pass could not be retrieved.",
                            "Mesh object for fxaa pass could not be retrieved."};
const SPassNames kPassthroughNames{"CDeferredRenderer::passthroughPass",
                                   "Shader program for display pass could not be retrieved.",
                                   "Mesh object for illumination pass could not be retrieved."};
const SPassNames kFogNames{"CDeferredRenderer::fogPass", "Shader program for fog pass could not be retrieved.",
                           "Mesh object for fog pass could not be retrieved."};
const SPassNames kGaussBlurVerticalNames{"CDeferredRenderer::gaussBlurVerticalPass",
                                         "Shader program for vertical gauss blur pass could not be retrieved.",
                                         "Mesh object for vertical gauss blur pass could not be retrieved."};
const SPassNames kGaussBlurHorizontalNames{"CDeferredRenderer::gaussBlurHorizontalPass",
                                           "Shader program for horizontal gauss blur pass could not be retrieved.",
                                           "Mesh object for horizontal gauss blur pass could not be retrieved."};
const SPassNames kDepthOfFieldNames{"CDeferredRenderer::depthOfFieldPass",
                                    "Shader program for depth-of-field pass could not be retrieved.",
                                    "Mesh object for depth-of-field pass could not be retrieved."};
const SPassNames kVisualizeDepthNames{"CDeferredRenderer::visualizeDepthPass",
                                      "Shader program for depth visualization pass could not be retrieved.",
                                      "Mesh object for depth visualization pass could not be retrieved."};

glm::mat4 directionalLightProjection() {
    glm::mat4 projection(1.0f);
    projection[0][0] = 1.0f / kShadowMapHalfExtent;
    projection[1][1] = 1.0f / kShadowMapHalfExtent;
    projection[2][2] = -1.0f / kShadowMapHalfExtent;
    return projection;
}

// Looks from the origin along the light. A light straight up or down has no side vector with the usual up
// vector, so it takes the z axis as up instead.
glm::mat4 directionalLightView(const glm::vec3& direction) {
    const glm::vec3 forward = glm::normalize(direction);
    const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAt(glm::vec3(0.0f), forward, up);
}

// The blur of depth of field works on a quarter of the window in each direction, in the lower left corner of its
// window-sized targets: a sixteenth of the pixels, and its taps shrink with its Gaussian, so that blurring costs
// less than one full-screen pass. The blur is wide, so the reduced size does not show.
constexpr unsigned kBlurReduction = 4;

glm::uvec2 blurSize(IWindow& window) {
    return glm::max(glm::uvec2(window.getWidth(), window.getHeight()) / kBlurReduction, glm::uvec2(1));
}

// The part of a window-sized texture that a pass at the blur's size fills.
glm::vec2 blurRegion(IWindow& window) {
    return glm::vec2(blurSize(window)) / glm::vec2(window.getWidth(), window.getHeight());
}

// Narrows a full-screen pass, once its target is bound, to the blur's size.
void drawAtBlurSize(CShaderProgram& program, IWindow& window) {
    const glm::uvec2 size = blurSize(window);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    program.setUniform(sc::kScreenWidth, static_cast<float>(size.x));
    program.setUniform(sc::kScreenHeight, static_cast<float>(size.y));
}

// The distances that decide how blurred a pixel is, for the fog pass (which hands the amount on in its alpha) and
// the depth-of-field composition.
void setFocusDistances(CShaderProgram& program, const SRenderSettings& settings) {
    program.setUniform(sc::kBlurNear, settings.blurNear);
    program.setUniform(sc::kFocusNear, settings.focusNear);
    program.setUniform(sc::kFocusFar, settings.focusFar);
    program.setUniform(sc::kBlurFar, settings.blurFar);
}

// Rotation keeps a mesh within its sphere about the origin; scaling may stretch it by the largest factor.
float largestScale(const glm::vec3& scale) {
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

void setScreenSize(CShaderProgram& program, IWindow& window) {
    program.setUniform(sc::kScreenWidth, static_cast<float>(window.getWidth()));
    program.setUniform(sc::kScreenHeight, static_cast<float>(window.getHeight()));
}

} // namespace

CDeferredRenderer::CDeferredRenderer() = default;

CDeferredRenderer::~CDeferredRenderer() = default;

CDeferredRenderer* CDeferredRenderer::create(IResourceManager* resourceManager) {
    std::unique_ptr<CDeferredRenderer> renderer(new CDeferredRenderer());
    if (!renderer->init(resourceManager)) {
        renderer.reset();
        LOG_ERROR("CDeferredRenderer::create", "Failed to create deferred renderer, initialization failed.");
        return nullptr;
    }
    return renderer.release();
}

bool CDeferredRenderer::reportGLError(const char* function) {
    std::string error;
    if (!checkGLError(error)) {
        return false;
    }
    LOG_ERROR(function, "GL Error: %s", error.c_str());
    return true;
}

bool CDeferredRenderer::init(IResourceManager* resourceManager) {
    LOG_INFO("CDeferredRenderer::init", "Initializing deferred renderer.");
    if (reportGLError("CDeferredRenderer::init")) {
        return false;
    }
    const bool passesReady = runInitSteps(
        {
            {&CDeferredRenderer::initGeometryPass, "Failed to intialize geometry pass."},
            {&CDeferredRenderer::initShadowMapPass, "Failed to intialize shadow map pass."},
            {&CDeferredRenderer::initShadowCubePass, "Failed to initialize shadow cube pass."},
            {&CDeferredRenderer::initPointLightPass, "Failed to initialize point light pass."},
            {&CDeferredRenderer::initDirectionalLightPass, "Failed to initialize directional light pass."},
            {&CDeferredRenderer::initIlluminationPass, "Failed to initialize illumination pass."},
            {&CDeferredRenderer::initPostProcessPass, "Failed to initialize post processing pass."},
            {&CDeferredRenderer::initDisplayPass, "Failed to initialize display pass."},
        },
        resourceManager, "CDeferredRenderer::init");
    if (!passesReady) {
        return false;
    }
    if (!screenQuadPass.init(resourceManager)) {
        LOG_ERROR("CDeferredRenderer::init", "Failed to initialize screen quad pass.");
        return false;
    }
    if (!initVisualizeDepthPass(resourceManager)) {
        LOG_ERROR("CDeferredRenderer::init", "Failed to initialize depth visualization pass.");
    }
    return true;
}

bool CDeferredRenderer::runInitSteps(std::initializer_list<SInitStep> steps, IResourceManager* resourceManager,
                                     const char* function) {
    for (const SInitStep& step : steps) {
        if (!(this->*step.run)(resourceManager)) {
            LOG_ERROR(function, "%s", step.failure);
            return false;
        }
    }
    return true;
}

bool CDeferredRenderer::loadProgram(IResourceManager* resourceManager, const char* file, const char* function,
                                    ResourceId& programId) {
    programId = resourceManager->loadShader(file);
    if (programId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to initialize the shader from file %s.", file);
        return false;
    }
    return true;
}

bool CDeferredRenderer::loadScreenQuad(IResourceManager* resourceManager, const char* function, ResourceId& meshId) {
    meshId = resourceManager->loadMesh(kScreenQuadMeshFile);
    if (meshId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to load screen quad mesh %s.", kScreenQuadMeshFile);
        return false;
    }
    return true;
}

CDeferredRenderer::TexturePtr CDeferredRenderer::createRenderTarget(GLenum internalFormat, bool& created,
                                                                    GLenum filter) {
    auto texture = std::make_shared<CTexture>();
    created = texture->init(kInitialWidth, kInitialHeight, internalFormat);
    if (created) {
        texture->applySampling(STextureSampling{filter});
    }
    return texture;
}

bool CDeferredRenderer::requireComplete(const CFrameBuffer& target, const char* name, const char* function) {
    const std::string status = target.getStatus();
    LOG_INFO(function, "%s state: %s.", name, status.c_str());
    const bool complete = target.isComplete();
    CFrameBuffer::unbind();
    if (!complete) {
        LOG_ERROR(function, "Render target %s is incomplete: %s.", name, status.c_str());
    }
    return complete;
}

bool CDeferredRenderer::initGeometryPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initGeometryPass";
    if (!loadProgram(resourceManager, kGeometryProgramFile, function, geometryProgramId)) {
        return false;
    }
    bool created = false;
    diffuseGlowTexture = createRenderTarget(GL_RGBA, created);
    normalSpecularTexture = createRenderTarget(GL_RGBA16F, created);
    depthTexture = createRenderTarget(kDepthFormat, created);
    if (reportGLError(function)) {
        return false;
    }
    gBuffer.attach(depthTexture, GL_DEPTH_ATTACHMENT);
    gBuffer.attach(diffuseGlowTexture, GL_COLOR_ATTACHMENT0);
    gBuffer.attach(normalSpecularTexture, GL_COLOR_ATTACHMENT1);
    return !reportGLError(function) && requireComplete(gBuffer, "GBuffer", function);
}

bool CDeferredRenderer::initShadowMapPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initShadowMapPass";
    if (!loadProgram(resourceManager, kShadowMapProgramFile, function, shadowMapProgramId)) {
        return false;
    }
    shadowMapTexture = std::make_shared<CTexture>();
    shadowMapTexture->init(kShadowMapSize, kShadowMapSize, kShadowMapFormat);
    shadowMapTexture->applySampling(kShadowMapSampling);
    // Depth only: with no colour attachment the frame buffer draws to no colour buffer.
    shadowMapBuffer.attach(shadowMapTexture, GL_DEPTH_ATTACHMENT);
    shadowMapAttached = shadowMapTexture.get();
    return !reportGLError(function) && requireComplete(shadowMapBuffer, "Shadow map buffer", function);
}

bool CDeferredRenderer::initShadowCubePass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initShadowCubePass";
    if (!loadProgram(resourceManager, kShadowCubeProgramFile, function, shadowCubeProgramId)) {
        return false;
    }
    shadowCubeDepthTexture = std::make_shared<CTexture>();
    shadowCubeDepthTexture->init(kShadowCubeSize, kShadowCubeSize, GL_DEPTH_COMPONENT24);
    shadowCubeDepthTexture->applySampling(STextureSampling{});
    shadowCubeTexture = std::make_shared<CTexture>();
    shadowCubeTexture->initCubeMap(kShadowCubeSize, kShadowCubeFormat);
    shadowCubeTexture->applySampling(kShadowCubeSampling);
    shadowCubeBuffer.attach(shadowCubeDepthTexture, GL_DEPTH_ATTACHMENT);
    // Checked with a face in place, as every pass draws it.
    shadowCubeBuffer.attachCubeFace(shadowCubeTexture, 0, GL_COLOR_ATTACHMENT0);
    return !reportGLError(function) && requireComplete(shadowCubeBuffer, "Shadow cube buffer", function);
}

bool CDeferredRenderer::initPointLightPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initPointLightPass";
    if (!loadProgram(resourceManager, kPointLightProgramFile, function, pointLightProgramId)) {
        return false;
    }
    pointLightMeshId = resourceManager->loadMesh(kSphereMeshFile);
    if (pointLightMeshId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to load point light volume mesh %s.", kSphereMeshFile);
        return false;
    }
    bool created = false;
    lightTexture = createRenderTarget(GL_RGBA16F, created);
    if (!created) {
        LOG_ERROR(function, "Failed to create color texture for light pass frame buffer.");
        return false;
    }
    lightBuffer.attach(lightTexture, GL_COLOR_ATTACHMENT0);
    auto depthBuffer = std::make_shared<CRenderBuffer>();
    depthBuffer->init(kInitialWidth, kInitialHeight, kDepthFormat);
    lightBuffer.attach(depthBuffer, GL_DEPTH_ATTACHMENT);
    return requireComplete(lightBuffer, "Light buffer", function);
}

bool CDeferredRenderer::initDirectionalLightPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initDirectionalLightPass";
    return loadProgram(resourceManager, kDirectionalLightProgramFile, function, directionalLightProgramId) &&
           loadScreenQuad(resourceManager, function, directionalLightMeshId);
}

bool CDeferredRenderer::initIlluminationPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initIlluminationPass";
    if (reportGLError(function) ||
        !loadProgram(resourceManager, kIlluminationProgramFile, function, illuminationProgramId) ||
        reportGLError(function) || !loadScreenQuad(resourceManager, function, illuminationMeshId) ||
        reportGLError(function)) {
        return false;
    }
    bool created = false;
    // FXAA blends along edges with taps between texels.
    illuminationTexture = createRenderTarget(GL_RGB, created, GL_LINEAR);
    if (!created) {
        LOG_ERROR(function, "Failed to initialize illumination pass texture.");
        return false;
    }
    illuminationBuffer.attach(illuminationTexture, GL_COLOR_ATTACHMENT0);
    return !reportGLError(function) && requireComplete(illuminationBuffer, "Illumination buffer", function);
}

bool CDeferredRenderer::initPostProcessPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initPostProcessPass";
    const bool programsReady = runInitSteps(
        {
            {&CDeferredRenderer::initGaussBlurHorizontalPass, "Failed to initialize gauss blur horizontal pass."},
            {&CDeferredRenderer::initGaussBlurVerticalPass, "Failed to initialize gauss blur vertical pass."},
            {&CDeferredRenderer::initFxaaPass, "Failed to initialize fxaa pass."},
            {&CDeferredRenderer::initFogPass, "Failed to initialize fog pass."},
        },
        resourceManager, function);
    if (!programsReady || !loadScreenQuad(resourceManager, function, postProcessMeshId)) {
        return false;
    }
    CFrameBuffer* buffers[] = {&postProcessBuffer0, &postProcessBuffer1, &postProcessBuffer2};
    TexturePtr* textures[] = {&postProcessTexture0, &postProcessTexture1, &postProcessTexture2};
    const char* names[] = {"Post process buffer 0", "Post process buffer 1", "Post process buffer 2"};
    for (int i = 0; i < 3; ++i) {
        bool created = false;
        // Alpha carries depth of field's blur amount (fogged image) and near coverage (blurred image).
        // The blurred image (target 2) is made at a reduced size and scaled up when it is read.
        *textures[i] = createRenderTarget(GL_RGBA, created, i == 2 ? GL_LINEAR : GL_NEAREST);
        if (!created) {
            LOG_ERROR(function, "Failed to initialize post process pass texture %i.", i);
            return false;
        }
        buffers[i]->attach(*textures[i], GL_COLOR_ATTACHMENT0);
        if (!requireComplete(*buffers[i], names[i], function)) {
            return false;
        }
    }
    if (!initDepthOfFieldPass(resourceManager)) {
        LOG_ERROR(function, "Failed to initialize depth of field pass.");
        return false;
    }
    return true;
}

bool CDeferredRenderer::initGaussBlurHorizontalPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kGaussBlurHorizontalProgramFile,
                       "CDeferredRenderer::initGaussBlurHorizontalPass", gaussBlurHorizontalProgramId);
}

bool CDeferredRenderer::initGaussBlurVerticalPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kGaussBlurVerticalProgramFile, "CDeferredRenderer::initGaussBlurVerticalPass",
                       gaussBlurVerticalProgramId);
}

bool CDeferredRenderer::initFxaaPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kFxaaProgramFile, "CDeferredRenderer::initFxaaPass", fxaaProgramId);
}

bool CDeferredRenderer::initFogPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kFogProgramFile, "CDeferredRenderer::initFogPass", fogProgramId);
}

bool CDeferredRenderer::initDepthOfFieldPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kDepthOfFieldProgramFile, "CDeferredRenderer::initDepthOfFieldPass",
                       depthOfFieldProgramId);
}

bool CDeferredRenderer::initDisplayPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kDisplayProgramFile, "CDeferredRenderer::initDisplayPass", displayProgramId);
}

bool CDeferredRenderer::initVisualizeDepthPass(IResourceManager* resourceManager) {
    return loadProgram(resourceManager, kVisualizeDepthProgramFile, "CDeferredRenderer::initVisualizeDepthPass",
                       visualizeDepthProgramId);
}

void CDeferredRenderer::draw(IScene& scene, ICamera& camera, IWindow& window,
                             IGraphicsResourceManager& graphicsResourceManager) {
    window.makeContextCurrent();
    // Whatever ran between frames (the overlay, another renderer) may have set GL state directly.
    CRenderState::forget();
    repeatedLogs.nextFrame();
    setCameraMatrices(camera);
    scene.refreshQuery(camera, frameQuery);
    readFrameObjects(scene, graphicsResourceManager);
    {
        const CProfiledPass profiled = profilePass("geometry");
        geometryPass(window, graphicsResourceManager);
    }
    lightPass(scene, window, graphicsResourceManager, *frameQuery);
    {
        const CProfiledPass profiled = profilePass("illumination");
        illuminationPass(window, graphicsResourceManager);
    }
    {
        const CProfiledPass profiled = profilePass("post-processing");
        postProcessPass(camera, window, graphicsResourceManager, *illuminationTexture);
    }
    const CProfiledPass profiled = profilePass("display");
    windowBuffer.resize(window.getWidth(), window.getHeight());
    windowBuffer.bind();
    CRenderState::apply(kFullScreenState);
    // The overlay tests depth; the colour of every pixel is written by the display pass, so the window's four
    // samples per pixel are cleared to the clear colour only when that pass cannot run.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!displayPass(camera.getRenderSettings(), window, graphicsResourceManager)) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

bool CDeferredRenderer::displayPass(const SRenderSettings& settings, IWindow& window,
                                    IGraphicsResourceManager& graphicsResourceManager) {
    switch (settings.displayMode) {
    case kDisplayDiffuseGlow:
        return passthroughPass(window, graphicsResourceManager, *diffuseGlowTexture, windowBuffer);
    case kDisplayDepth:
        return visualizeDepthPass(window, graphicsResourceManager, windowBuffer);
    case kDisplayNormalSpecular:
        return passthroughPass(window, graphicsResourceManager, *normalSpecularTexture, windowBuffer);
    case kDisplayLight:
        return passthroughPass(window, graphicsResourceManager, *lightTexture, windowBuffer);
    default:
        return displayFinalImage(settings, window, graphicsResourceManager);
    }
}

bool CDeferredRenderer::displayFinalImage(const SRenderSettings& settings, IWindow& window,
                                          IGraphicsResourceManager& graphicsResourceManager) {
    // Depth of field blends the sharp and the blurred image straight into the window: a blend and a copy would
    // cost two full-screen passes for the same pixels. Without its program the sharp image is still shown.
    if (postProcessBlurred != nullptr && depthOfFieldPass(settings, window, graphicsResourceManager, *postProcessResult,
                                                          *postProcessBlurred, windowBuffer)) {
        return true;
    }
    return passthroughPass(window, graphicsResourceManager, *postProcessResult, windowBuffer);
}

void CDeferredRenderer::setCameraMatrices(ICamera& camera) {
    // The renderer's transform cache keeps the camera for the whole frame; light volumes are placed in it.
    transform.setView(camera.getView());
    transform.setProjection(camera.getProjection());
    cameraMatrices.view = transform.getViewMatrix();
    cameraMatrices.projection = transform.getProjectionMatrix();
    cameraMatrices.inverseViewProjection = transform.getInverseViewProjectionMatrix();
    cameraMatrices.position = camera.getPosition();
}

void CDeferredRenderer::readFrameObjects(const IScene& scene, IGraphicsResourceManager& graphicsResourceManager) {
    frameObjects.clear();
    while (frameQuery->hasNextSceneObject()) {
        SFrameObject object;
        SShadowCaster& caster = object.caster;
        caster.index = frameQuery->getNextSceneObject();
        ResourceId meshId = kInvalidResourceId;
        ResourceId materialId = kInvalidResourceId;
        if (scene.getSceneObject(caster.index, meshId, materialId, caster.position, caster.rotation, caster.scale)) {
            const CMesh* mesh = graphicsResourceManager.getMesh(meshId);
            const CMaterial* material = graphicsResourceManager.getMaterial(materialId);
            object.state =
                mesh != nullptr && material != nullptr ? SFrameObject::EState::Drawable : SFrameObject::EState::Missing;
            if (object.state == SFrameObject::EState::Drawable) {
                caster.mesh = mesh;
                caster.material = material;
                caster.boundingRadius = mesh->getBoundingRadius() * largestScale(caster.scale);
                object.customShader = material->hasCustomShader();
            }
        }
        frameObjects.push_back(object);
    }
}

bool CDeferredRenderer::admit(const SFrameObject& object, const char* function, bool customShadersUnsupported) {
    const std::int64_t index = object.caster.index;
    switch (object.state) {
    case SFrameObject::EState::Invalid:
        if (repeatedLogs.isNew(function, "invalid object", index)) {
            LOG_ERROR(function, "Invalid scene object id %lld.", static_cast<long long>(index));
        }
        return false;
    case SFrameObject::EState::Missing:
        if (repeatedLogs.isNew(function, "missing mesh or material", index)) {
            LOG_ERROR(function, "Mesh or material of scene object id %lld could not be retrieved.",
                      static_cast<long long>(index));
        }
        return false;
    case SFrameObject::EState::Drawable:
        break;
    }
    if (customShadersUnsupported && object.customShader) {
        if (repeatedLogs.isNew(function, "custom shader", index)) {
            LOG_WARNING(function, "Deferred renderer does not support custom material shaders.");
        }
        return false;
    }
    return true;
}

void CDeferredRenderer::geometryPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager) {
    const char* function = "CDeferredRenderer::geometryPass";
    gBuffer.resize(window.getWidth(), window.getHeight());
    gBuffer.bind();
    CRenderState::apply(kGeometryState);
    const GLfloat diffuseGlowClear[] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat normalSpecularClear[] = {0.5f, 0.5f, 1.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, diffuseGlowClear);
    glClearBufferfv(GL_COLOR, 1, normalSpecularClear);
    glClear(GL_DEPTH_BUFFER_BIT);

    CShaderProgram* program = graphicsResourceManager.getShaderProgram(geometryProgramId);
    if (program == nullptr) {
        LOG_ERROR(function, "Shader program for geometry pass could not be retrieved.");
        return;
    }
    program->setUniform(sc::kView, cameraMatrices.view);
    program->setUniform(sc::kProjection, cameraMatrices.projection);
    materialTextures.reset();
    for (const SFrameObject& object : frameObjects) {
        if (admit(object, function, true)) {
            drawCaster(object.caster, *program, graphicsResourceManager);
        }
    }
    reportGLError(function);
}

void CDeferredRenderer::collectShadowMapCasters(const glm::mat4& lightViewProjection,
                                                std::vector<SShadowCaster>& casters) {
    const CFrustum volume(lightViewProjection);
    for (const SFrameObject& object : frameObjects) {
        if (admit(object, "CDeferredRenderer::shadowMapPass", true) &&
            volume.intersectsSphere(object.caster.position, object.caster.boundingRadius)) {
            casters.push_back(object.caster);
        }
    }
}

void CDeferredRenderer::collectShadowCubeCasters(const glm::vec3& position, float radius,
                                                 std::vector<SShadowCaster>& casters) {
    // A caster beyond the radius cannot stand between the light and a point it lights.
    for (const SFrameObject& object : frameObjects) {
        if (admit(object, "CDeferredRenderer::shadowCubePass", false) &&
            glm::distance(object.caster.position, position) < radius + object.caster.boundingRadius) {
            casters.push_back(object.caster);
        }
    }
}

template <typename DrawShadow>
bool CDeferredRenderer::updateShadow(CShadowCache& shadow, const glm::vec4& light,
                                     IGraphicsResourceManager& graphicsResourceManager, DrawShadow&& drawShadow) {
    const std::uint64_t revision = graphicsResourceManager.getRevision();
    if (shadow.isCurrent(light, revision)) {
        ++shadowStatistics.reused;
        return true;
    }
    if (!drawShadow()) {
        return false;
    }
    shadow.markDrawn(light, revision);
    ++shadowStatistics.drawn;
    return true;
}

CShadowCache& CDeferredRenderer::shadowMapOf(std::size_t light) {
    return shadowOf(shadowMaps, light, shadowMapTexture, [] {
        auto texture = std::make_shared<CTexture>();
        if (texture->init(kShadowMapSize, kShadowMapSize, kShadowMapFormat)) {
            texture->applySampling(kShadowMapSampling);
        }
        return texture;
    });
}

CShadowCache& CDeferredRenderer::shadowCubeOf(std::size_t light) {
    return shadowOf(shadowCubes, light, shadowCubeTexture, [] {
        auto texture = std::make_shared<CTexture>();
        if (texture->initCubeMap(kShadowCubeSize, kShadowCubeFormat)) {
            texture->applySampling(kShadowCubeSampling);
        }
        return texture;
    });
}

// Each light keeps a shadow target of its own: the first light uses the one made at init, further targets are made
// when a scene first has that many lights.
CShadowCache& CDeferredRenderer::shadowOf(std::vector<CShadowCache>& shadows, std::size_t light,
                                          const TexturePtr& initTarget, TexturePtr (*makeTarget)()) {
    while (shadows.size() <= light) {
        shadows.emplace_back();
        shadows.back().setTarget(shadows.size() == 1 ? initTarget : makeTarget());
    }
    return shadows[light];
}

bool CDeferredRenderer::shadowMapPass(const ICamera& lightCamera, IGraphicsResourceManager& graphicsResourceManager,
                                      const CShadowCache& shadow) {
    const char* function = "CDeferredRenderer::shadowMapPass";
    shadowMapProgram = graphicsResourceManager.getShaderProgram(shadowMapProgramId);
    if (shadowMapProgram == nullptr) {
        LOG_ERROR(function, "Shader program for shadow map pass could not be retrieved.");
        return false;
    }
    if (!shadow.getTarget()->isValid()) {
        LOG_ERROR(function, "Shadow map of a further directional light could not be created.");
        return false;
    }
    if (shadowMapAttached != shadow.getTarget().get()) {
        shadowMapBuffer.attach(shadow.getTarget(), GL_DEPTH_ATTACHMENT);
        shadowMapAttached = shadow.getTarget().get();
    }
    shadowMapBuffer.bind();
    CRenderState::apply(kShadowMapState);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadowMapProgram->setUniform(sc::kView, lightCamera.getView());
    shadowMapProgram->setUniform(sc::kProjection, lightCamera.getProjection());
    materialTextures.reset();
    for (const SShadowCaster& caster : shadow.getCasters()) {
        drawCaster(caster, *shadowMapProgram, graphicsResourceManager);
    }
    return !reportGLError(function);
}

bool CDeferredRenderer::shadowCubePass(const ICamera& lightCamera, IGraphicsResourceManager& graphicsResourceManager,
                                       const CShadowCache& shadow) {
    const char* function = "CDeferredRenderer::shadowCubePass";
    shadowCubeProgram = graphicsResourceManager.getShaderProgram(shadowCubeProgramId);
    if (shadowCubeProgram == nullptr) {
        LOG_ERROR(function, "Shader program for shadow cube pass could not be retrieved.");
        return false;
    }
    if (!shadow.getTarget()->isValid()) {
        LOG_ERROR(function, "Shadow cube of a further point light could not be created.");
        return false;
    }
    CRenderState::apply(kShadowCubeState);
    const glm::vec3 lightPosition = lightCamera.getPosition();
    const glm::mat4& projection = lightCamera.getProjection();
    shadowCubeProgram->setUniform(sc::kLightPosition, lightPosition);
    shadowCubeProgram->setUniform(sc::kProjection, projection);
    materialTextures.reset();
    for (unsigned face = 0; face < kCubeFaceCount; ++face) {
        shadowCubeBuffer.attachCubeFace(shadow.getTarget(), face, GL_COLOR_ATTACHMENT0);
        shadowCubeBuffer.bind();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const SCubeFace& faceAxes = kCubeFaces[face];
        const glm::mat4 faceView = glm::lookAt(lightPosition, lightPosition + faceAxes.direction, faceAxes.up);
        shadowCubeProgram->setUniform(sc::kView, faceView);
        const CFrustum faceVolume(projection * faceView);
        for (const SShadowCaster& caster : shadow.getCasters()) {
            if (faceVolume.intersectsSphere(caster.position, caster.boundingRadius)) {
                drawCaster(caster, *shadowCubeProgram, graphicsResourceManager);
            }
        }
    }
    return !reportGLError(function);
}

void CDeferredRenderer::drawCaster(const SShadowCaster& caster, CShaderProgram& program,
                                   IGraphicsResourceManager& graphicsResourceManager) {
    transform.setTranslation(caster.position);
    transform.setRotation(caster.rotation);
    transform.setScale(caster.scale);
    draw(caster.mesh, transform.getTranslationMatrix(), transform.getRotationMatrix(), transform.getScaleMatrix(),
         caster.material, graphicsResourceManager, &program);
}

void CDeferredRenderer::draw(const CMesh* mesh, const glm::mat4& translation, const glm::mat4& rotation,
                             const glm::mat4& scale, const CMaterial* material,
                             IGraphicsResourceManager& graphicsResourceManager, CShaderProgram* program) {
    program->activate();
    setObjectPlacement(*program, translation, rotation, scale);
    materialTextures.bind(*program, *material, graphicsResourceManager);
    drawMesh(mesh);
}

// Shadows come first: the depth copy below waits until the geometry pass is drawn, and a light waits until the
// shadow target it samples is drawn, so each target is drawn while the passes before it are still being rasterised
// and no light waits for more than the last shadow.
void CDeferredRenderer::lightPass(IScene& scene, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                  ISceneQuery& query) {
    readFrameLights(scene, query);
    {
        const CProfiledPass profiled = profilePass("shadows");
        drawShadowCubes(graphicsResourceManager);
        drawShadowMaps(graphicsResourceManager);
    }
    lightBuffer.resize(window.getWidth(), window.getHeight());
    lightBuffer.copyDepthFrom(gBuffer);
    glm::vec3 ambientColor(0.0f);
    float ambientIntensity = 0.0f;
    scene.getAmbientLight(ambientColor, ambientIntensity);
    CRenderState::apply(lightState(ECullMode::Back, glm::vec4(ambientColor * ambientIntensity, 1.0f)));
    glClear(GL_COLOR_BUFFER_BIT);
    {
        const CProfiledPass profiled = profilePass("point lights");
        pointLightPass(window, graphicsResourceManager);
    }
    {
        const CProfiledPass profiled = profilePass("directional lights");
        directionalLightPass(window, graphicsResourceManager);
    }
}

void CDeferredRenderer::readFrameLights(IScene& scene, ISceneQuery& query) {
    framePointLights.clear();
    while (query.hasNextPointLight()) {
        const std::int64_t index = query.getNextPointLight();
        SFramePointLight light;
        bool castsShadow = false;
        if (!scene.getPointLight(index, light.position, light.radius, light.color, light.intensity, castsShadow)) {
            LOG_ERROR(kPointLightNames.function, "Failed to retrieve point light data from point light id %i.",
                      static_cast<int>(index));
            continue;
        }
        framePointLights.push_back(light);
    }
    frameDirectionalLights.clear();
    while (query.hasNextDirectionalLight()) {
        const std::int64_t index = query.getNextDirectionalLight();
        SFrameDirectionalLight light;
        bool castsShadow = false;
        if (!scene.getDirectionalLight(index, light.direction, light.color, light.intensity, castsShadow)) {
            LOG_ERROR(kDirectionalLightNames.function,
                      "Failed to retrieve directional light data from point light id %i.", static_cast<int>(index));
            continue;
        }
        light.view = directionalLightView(light.direction);
        frameDirectionalLights.push_back(light);
    }
}

void CDeferredRenderer::drawShadowCubes(IGraphicsResourceManager& graphicsResourceManager) {
    for (std::size_t number = 0; number < framePointLights.size(); ++number) {
        const SFramePointLight& light = framePointLights[number];
        const glm::mat4 lightProjection =
            glm::perspective(kShadowCubeFieldOfView, 1.0f, kShadowCubeNearPlane, kShadowCubeFarFactor * light.radius);
        const StaticCamera lightCamera(glm::mat4(1.0f), lightProjection, light.position);
        CShadowCache& shadow = shadowCubeOf(number);
        collectShadowCubeCasters(light.position, light.radius, shadow.beginFrame());
        updateShadow(shadow, glm::vec4(light.position, light.radius), graphicsResourceManager,
                     [&] { return shadowCubePass(lightCamera, graphicsResourceManager, shadow); });
    }
}

void CDeferredRenderer::drawShadowMaps(IGraphicsResourceManager& graphicsResourceManager) {
    const glm::mat4 lightProjection = directionalLightProjection();
    for (std::size_t number = 0; number < frameDirectionalLights.size(); ++number) {
        const SFrameDirectionalLight& light = frameDirectionalLights[number];
        const StaticCamera lightCamera(light.view, lightProjection, cameraMatrices.position);
        CShadowCache& shadow = shadowMapOf(number);
        collectShadowMapCasters(lightProjection * light.view, shadow.beginFrame());
        updateShadow(shadow, glm::vec4(light.direction, 0.0f), graphicsResourceManager,
                     [&] { return shadowMapPass(lightCamera, graphicsResourceManager, shadow); });
    }
}

void CDeferredRenderer::pointLightPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager) {
    SPassResources sphere;
    if (!findPassResources(graphicsResourceManager, kPointLightNames, pointLightProgramId, pointLightMeshId, sphere)) {
        return;
    }
    for (std::size_t number = 0; number < framePointLights.size(); ++number) {
        const SFramePointLight& light = framePointLights[number];
        transform.setTranslation(light.position);
        transform.setScale(glm::vec3(light.radius));
        transform.setRotation(glm::vec3(0.0f));
        const Inputs inputs = {{sc::kDepthTexture, depthTexture.get()},
                               {sc::kNormalSpecularTexture, normalSpecularTexture.get()},
                               {sc::kShadowCube, shadowCubes[number].getTarget().get()}};
        drawScreenPass(sphere, kPointLightState, lightBuffer, inputs, window, [&](CShaderProgram& program) {
            program.setUniform(sc::kInverseViewProjection, cameraMatrices.inverseViewProjection);
            program.setUniform(sc::kModelViewProjection, transform.getModelViewProjectionMatrix());
            program.setUniform(sc::kLightPosition, light.position);
            program.setUniform(sc::kLightRadius, light.radius);
            program.setUniform(sc::kLightColor, light.color);
            program.setUniform(sc::kLightIntensity, light.intensity);
        });
    }
    reportGLError(kPointLightNames.function);
}

void CDeferredRenderer::directionalLightPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager) {
    SPassResources quad;
    if (!findPassResources(graphicsResourceManager, kDirectionalLightNames, directionalLightProgramId,
                           directionalLightMeshId, quad)) {
        return;
    }
    const glm::mat4 lightProjection = directionalLightProjection();
    for (std::size_t number = 0; number < frameDirectionalLights.size(); ++number) {
        const SFrameDirectionalLight& light = frameDirectionalLights[number];
        const Inputs inputs = {{sc::kDepthTexture, depthTexture.get()},
                               {sc::kNormalSpecularTexture, normalSpecularTexture.get()},
                               {sc::kShadowMap, shadowMaps[number].getTarget().get()}};
        drawScreenPass(quad, kDirectionalLightState, lightBuffer, inputs, window, [&](CShaderProgram& program) {
            program.setUniform(sc::kInverseViewProjection, cameraMatrices.inverseViewProjection);
            program.setUniform(sc::kShadowViewProjectionBias, kShadowBias * lightProjection * light.view);
            program.setUniform(sc::kLightDirection, light.direction);
            program.setUniform(sc::kLightColor, light.color);
            program.setUniform(sc::kLightIntensity, light.intensity);
        });
    }
    reportGLError(kDirectionalLightNames.function);
}

void CDeferredRenderer::illuminationPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager) {
    illuminationBuffer.resize(window.getWidth(), window.getHeight());
    const Inputs inputs = {{sc::kLightTexture, lightTexture.get()},
                           {sc::kDiffuseGlowTexture, diffuseGlowTexture.get()},
                           {sc::kDepthTexture, depthTexture.get()}};
    fullScreenPass(graphicsResourceManager, kIlluminationNames, illuminationProgramId, illuminationMeshId,
                   illuminationBuffer, inputs, window, [](CShaderProgram&) {});
}

bool CDeferredRenderer::findPassResources(IGraphicsResourceManager& graphicsResourceManager, const SPassNames& names,
                                          ResourceId programId, ResourceId meshId, SPassResources& found) {
    found.program = graphicsResourceManager.getShaderProgram(programId);
    if (found.program == nullptr) {
        LOG_ERROR(names.function, "%s", names.programMessage);
        return false;
    }
    found.mesh = graphicsResourceManager.getMesh(meshId);
    if (found.mesh == nullptr) {
        LOG_ERROR(names.function, "%s", names.meshMessage);
        return false;
    }
    return true;
}

template <typename SetUniforms>
void CDeferredRenderer::drawScreenPass(const SPassResources& resources, const SPassState& state,
                                       const CFrameBuffer& target, Inputs inputs, IWindow& window,
                                       SetUniforms&& setUniforms) const {
    target.bind();
    CRenderState::apply(state);
    CShaderProgram& program = *resources.program;
    program.activate();
    GLint unit = 0;
    for (const STextureInput& input : inputs) {
        input.texture->setActive(static_cast<GLuint>(unit));
        program.setUniform(input.sampler, unit);
        ++unit;
    }
    setScreenSize(program, window);
    setUniforms(program);
    drawMesh(resources.mesh);
}

template <typename SetUniforms>
bool CDeferredRenderer::fullScreenPass(IGraphicsResourceManager& graphicsResourceManager, const SPassNames& names,
                                       ResourceId programId, ResourceId meshId, const CFrameBuffer& target,
                                       Inputs inputs, IWindow& window, SetUniforms&& setUniforms) {
    SPassResources quad;
    if (!findPassResources(graphicsResourceManager, names, programId, meshId, quad)) {
        return false;
    }
    drawScreenPass(quad, kFullScreenState, target, inputs, window, setUniforms);
    reportGLError(names.function);
    return true;
}

void CDeferredRenderer::postProcessPass(ICamera& camera, IWindow& window,
                                        IGraphicsResourceManager& graphicsResourceManager, const CTexture& input) {
    const SRenderSettings& settings = camera.getRenderSettings();
    postProcessBuffer0.resize(window.getWidth(), window.getHeight());
    postProcessBuffer1.resize(window.getWidth(), window.getHeight());
    postProcessBuffer2.resize(window.getWidth(), window.getHeight());

    // Step 1: anti-aliasing into target 0; without it the fog reads the lit image itself, which a copy into
    // target 0 would only repeat.
    if (settings.fxaa) {
        fxaaPass(window, graphicsResourceManager, input, postProcessBuffer0);
    }
    const CTexture& antiAliased = settings.fxaa ? *postProcessTexture0 : input;

    // Step 2: fog, into target 1.
    fogPass(camera, window, graphicsResourceManager, antiAliased, postProcessBuffer1);
    const CTexture& fogged = *postProcessTexture1;

    postProcessResult = postProcessTexture1;
    postProcessBlurred = nullptr;

    // Step 3: with depth of field, a separable blur of the fogged image (vertical into 0, horizontal into 2),
    // which the display pass blends with the fogged image by distance.
    if (settings.depthOfField) {
        gaussBlurVerticalPass(window, graphicsResourceManager, fogged, postProcessBuffer0);
        const CTexture& blurredVertically = *postProcessTexture0;
        gaussBlurHorizontalPass(window, graphicsResourceManager, blurredVertically, fogged, postProcessBuffer2);
        postProcessBlurred = postProcessTexture2;
    }
}

void CDeferredRenderer::fxaaPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                 const CTexture& input, const CFrameBuffer& target) {
    fullScreenPass(graphicsResourceManager, kFxaaNames, fxaaProgramId, postProcessMeshId, target,
                   {{sc::kSceneTexture, &input}}, window, [](CShaderProgram&) {});
}

bool CDeferredRenderer::passthroughPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                        const CTexture& input, const CFrameBuffer& target) {
    return fullScreenPass(graphicsResourceManager, kPassthroughNames, displayProgramId, illuminationMeshId, target,
                          {{sc::kSceneTexture, &input}}, window, [](CShaderProgram&) {});
}

void CDeferredRenderer::fogPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                const CTexture& input, const CFrameBuffer& target) {
    const SRenderSettings& settings = camera.getRenderSettings();
    const int fogType = settings.fogType;
    fullScreenPass(graphicsResourceManager, kFogNames, fogProgramId, postProcessMeshId, target,
                   {{sc::kSceneTexture, &input}, {sc::kDepthTexture, depthTexture.get()}}, window,
                   [&](CShaderProgram& program) {
                       program.setUniform(sc::kFogType, (fogType >= 0 && fogType <= 3) ? fogType : 0);
                       // Fog grows with the distance from the camera, found through the camera's projection.
                       program.setUniform(sc::kInverseViewProjection, cameraMatrices.inverseViewProjection);
                       program.setUniform(sc::kCameraPosition, cameraMatrices.position);
                       setFocusDistances(program, settings);
                   });
}

void CDeferredRenderer::gaussBlurVerticalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                              const CTexture& input, const CFrameBuffer& target) {
    fullScreenPass(graphicsResourceManager, kGaussBlurVerticalNames, gaussBlurVerticalProgramId, postProcessMeshId,
                   target, {{sc::kSceneTexture, &input}}, window, [&window](CShaderProgram& program) {
                       drawAtBlurSize(program, window);
                       program.setUniform(sc::kSourceRegion, glm::vec2(1.0f));
                       program.setUniform(sc::kBlurStrength, kBlurStrength);
                   });
}

void CDeferredRenderer::gaussBlurHorizontalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                                const CTexture& input, const CTexture& blurAmounts,
                                                const CFrameBuffer& target) {
    fullScreenPass(graphicsResourceManager, kGaussBlurHorizontalNames, gaussBlurHorizontalProgramId, postProcessMeshId,
                   target, {{sc::kSceneTexture, &input}, {sc::kBlurAmountTexture, &blurAmounts}}, window,
                   [&window](CShaderProgram& program) {
                       drawAtBlurSize(program, window);
                       program.setUniform(sc::kSourceRegion, blurRegion(window));
                       program.setUniform(sc::kBlurStrength, kBlurStrength);
                   });
}

bool CDeferredRenderer::depthOfFieldPass(const SRenderSettings& settings, IWindow& window,
                                         IGraphicsResourceManager& graphicsResourceManager, const CTexture& sharpInput,
                                         const CTexture& blurredInput, const CFrameBuffer& target) {
    const Inputs inputs = {
        {sc::kSceneTexture, &sharpInput}, {sc::kBlurTexture, &blurredInput}, {sc::kDepthTexture, depthTexture.get()}};
    return fullScreenPass(graphicsResourceManager, kDepthOfFieldNames, depthOfFieldProgramId, postProcessMeshId, target,
                          inputs, window, [&](CShaderProgram& program) {
                              setFocusDistances(program, settings);
                              program.setUniform(sc::kBlurRegion, blurRegion(window));
                              program.setUniform(sc::kCameraPosition, cameraMatrices.position);
                              program.setUniform(sc::kInverseViewProjection, cameraMatrices.inverseViewProjection);
                          });
}

bool CDeferredRenderer::visualizeDepthPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                           const CFrameBuffer& target) {
    return fullScreenPass(graphicsResourceManager, kVisualizeDepthNames, visualizeDepthProgramId, postProcessMeshId,
                          target, {{sc::kDepthTexture, depthTexture.get()}}, window, [](CShaderProgram& program) {
                              program.setUniform(sc::kCameraZNear, kVisualizedNearPlane);
                              program.setUniform(sc::kCameraZFar, kVisualizedFarPlane);
                          });
}
