#include "graphics/renderer/CDeferredRenderer.h"

#include "camera/ICamera.h"
#include "camera/StaticCamera.h"
#include "debug/CLogger.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/core/CRenderBuffer.h"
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
constexpr GLsizei kShadowMapSize = 4000;
constexpr GLsizei kShadowCubeSize = 1024;

// The shadow map covers a 300-unit cube around the origin along the light direction.
constexpr float kShadowMapHalfExtent = 150.0f;
// Passed to the perspective projection as radians, as the light camera has always been built.
constexpr float kShadowCubeFieldOfView = 89.54f;
constexpr float kShadowCubeNearPlane = 0.01f;
constexpr float kShadowCubeFarFactor = 1.5f;

constexpr float kBlurStrength = 3.0f;
constexpr float kVisualizedNearPlane = 0.01f;
constexpr float kVisualizedFarPlane = 1000.0f;

enum EDisplayMode { kDisplayDiffuseGlow = 1, kDisplayDepth = 2, kDisplayNormalSpecular = 3, kDisplayLight = 4 };

struct SCubeFace {
    GLenum target;
    glm::vec3 direction;
    glm::vec3 up;
};

const SCubeFace kCubeFaces[] = {
    {GL_TEXTURE_CUBE_MAP_POSITIVE_X, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, {0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, {0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}},
};

// Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1.
const glm::mat4 kShadowBias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f,
                            1.0f);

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

void setViewportToWindow(IWindow& window) {
    glViewport(0, 0, static_cast<GLsizei>(window.getWidth()), static_cast<GLsizei>(window.getHeight()));
}

void bindTexture(CShaderProgram* program, const std::shared_ptr<CTexture>& texture, GLuint unit, const char* sampler) {
    texture->setActive(unit);
    program->setUniform(sampler, static_cast<GLint>(unit));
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
    struct SStep {
        bool (CDeferredRenderer::*run)(IResourceManager*);
        const char* failure;
    };
    static const SStep steps[] = {
        {&CDeferredRenderer::initGeometryPass, "Failed to intialize geometry pass."},
        {&CDeferredRenderer::initShadowMapPass, "Failed to intialize shadow map pass."},
        {&CDeferredRenderer::initShadowCubePass, "Failed to initialize shadow cube pass."},
        {&CDeferredRenderer::initPointLightPass, "Failed to initialize point light pass."},
        {&CDeferredRenderer::initDirectionalLightPass, "Failed to initialize directional light pass."},
        {&CDeferredRenderer::initIlluminationPass, "Failed to initialize illumination pass."},
        {&CDeferredRenderer::initPostProcessPass, "Failed to initialize post processing pass."},
        {&CDeferredRenderer::initDisplayPass, "Failed to initialize display pass."},
    };
    for (const SStep& step : steps) {
        if (!(this->*step.run)(resourceManager)) {
            LOG_ERROR("CDeferredRenderer::init", "%s", step.failure);
            return false;
        }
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

bool CDeferredRenderer::loadProgram(IResourceManager* resourceManager, const char* file, const char* function,
                                    ResourceId& programId) {
    programId = resourceManager->loadShader(file);
    if (programId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to initialize the shader from file %s.", file);
        return false;
    }
    return true;
}

CDeferredRenderer::TexturePtr CDeferredRenderer::createRenderTarget(GLenum internalFormat, bool& created) {
    auto texture = std::make_shared<CTexture>();
    created = texture->init(kInitialWidth, kInitialHeight, internalFormat);
    return texture;
}

bool CDeferredRenderer::initGeometryPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initGeometryPass";
    if (!loadProgram(resourceManager, kGeometryProgramFile, function, geometryProgramId)) {
        return false;
    }
    bool created = false;
    diffuseGlowTexture = createRenderTarget(GL_RGBA, created);
    normalSpecularTexture = createRenderTarget(GL_RGBA16F, created);
    depthTexture = createRenderTarget(GL_DEPTH_COMPONENT24, created);
    if (reportGLError(function)) {
        return false;
    }
    gBuffer.attach(depthTexture, GL_DEPTH_ATTACHMENT);
    gBuffer.attach(diffuseGlowTexture, GL_COLOR_ATTACHMENT0);
    gBuffer.attach(normalSpecularTexture, GL_COLOR_ATTACHMENT1);
    if (reportGLError(function)) {
        return false;
    }
    LOG_INFO(function, "GBuffer state: %s.", gBuffer.getStatus().c_str());
    CFrameBuffer::unbind();
    return !reportGLError(function);
}

bool CDeferredRenderer::initShadowMapPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initShadowMapPass";
    if (!loadProgram(resourceManager, kShadowMapProgramFile, function, shadowMapProgramId)) {
        return false;
    }
    shadowMapTexture = std::make_shared<CTexture>();
    shadowMapTexture->init(kShadowMapSize, kShadowMapSize, GL_DEPTH_COMPONENT24);
    glBindTexture(GL_TEXTURE_2D, shadowMapTexture->getId());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (reportGLError(function)) {
        return false;
    }
    shadowMapBuffer.attach(shadowMapTexture, GL_DEPTH_ATTACHMENT);
    shadowMapBuffer.bind(GL_FRAMEBUFFER);
    glDrawBuffer(GL_NONE);
    CFrameBuffer::unbind();
    if (reportGLError(function)) {
        return false;
    }
    LOG_INFO(function, "Shadow map buffer state: %s.", shadowMapBuffer.getStatus().c_str());
    CFrameBuffer::unbind();
    return !reportGLError(function);
}

bool CDeferredRenderer::initShadowCubePass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initShadowCubePass";
    if (!loadProgram(resourceManager, kShadowCubeProgramFile, function, shadowCubeProgramId)) {
        return false;
    }
    shadowCubeDepthTexture = std::make_shared<CTexture>();
    shadowCubeDepthTexture->init(kShadowCubeSize, kShadowCubeSize, GL_DEPTH_COMPONENT24);
    glBindTexture(GL_TEXTURE_2D, shadowCubeDepthTexture->getId());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLuint cubeMap = 0;
    glGenTextures(1, &cubeMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    for (const SCubeFace& face : kCubeFaces) {
        glTexImage2D(face.target, 0, GL_R32F, kShadowCubeSize, kShadowCubeSize, 0, GL_RED, GL_FLOAT, nullptr);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    shadowCubeTexture = std::make_shared<CTexture>(cubeMap, false, kShadowCubeSize, kShadowCubeSize, GL_R32F, GL_RED);
    if (reportGLError(function)) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowCubeBuffer.getId());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowCubeDepthTexture->getId(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    CFrameBuffer::unbind();
    if (reportGLError(function)) {
        return false;
    }
    LOG_INFO(function, "Shadow cube buffer state: %s.", shadowCubeBuffer.getStatus().c_str());
    CFrameBuffer::unbind();
    return !reportGLError(function);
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
    depthBuffer->init(kInitialWidth, kInitialHeight, GL_DEPTH_COMPONENT);
    lightBuffer.attach(depthBuffer, GL_DEPTH_ATTACHMENT);
    return true;
}

bool CDeferredRenderer::initDirectionalLightPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initDirectionalLightPass";
    if (!loadProgram(resourceManager, kDirectionalLightProgramFile, function, directionalLightProgramId)) {
        return false;
    }
    directionalLightMeshId = resourceManager->loadMesh(kScreenQuadMeshFile);
    if (directionalLightMeshId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to load screen quad mesh %s.", kScreenQuadMeshFile);
        return false;
    }
    return true;
}

bool CDeferredRenderer::initIlluminationPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initIlluminationPass";
    if (reportGLError(function) ||
        !loadProgram(resourceManager, kIlluminationProgramFile, function, illuminationProgramId)) {
        return false;
    }
    if (reportGLError(function)) {
        return false;
    }
    illuminationMeshId = resourceManager->loadMesh(kScreenQuadMeshFile);
    if (illuminationMeshId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to load screen quad mesh %s.", kScreenQuadMeshFile);
        return false;
    }
    if (reportGLError(function)) {
        return false;
    }
    bool created = false;
    illuminationTexture = createRenderTarget(GL_RGB, created);
    if (!created) {
        LOG_ERROR(function, "Failed to initialize illumination pass texture.");
        return false;
    }
    illuminationBuffer.attach(illuminationTexture, GL_COLOR_ATTACHMENT0);
    return !reportGLError(function);
}

bool CDeferredRenderer::initPostProcessPass(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initPostProcessPass";
    struct SStep {
        bool (CDeferredRenderer::*run)(IResourceManager*);
        const char* failure;
    };
    static const SStep steps[] = {
        {&CDeferredRenderer::initGaussBlurHorizontalPass, "Failed to initialize gauss blur horizontal pass."},
        {&CDeferredRenderer::initGaussBlurVerticalPass, "Failed to initialize gauss blur vertical pass."},
        {&CDeferredRenderer::initFxaaPass, "Failed to initialize fxaa pass."},
        {&CDeferredRenderer::initFogPass, "Failed to initialize fog pass."},
    };
    for (const SStep& step : steps) {
        if (!(this->*step.run)(resourceManager)) {
            LOG_ERROR(function, "%s", step.failure);
            return false;
        }
    }
    postProcessMeshId = resourceManager->loadMesh(kScreenQuadMeshFile);
    if (postProcessMeshId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to load screen quad mesh %s.", kScreenQuadMeshFile);
        return false;
    }
    CFrameBuffer* buffers[] = {&postProcessBuffer0, &postProcessBuffer1, &postProcessBuffer2};
    TexturePtr* textures[] = {&postProcessTexture0, &postProcessTexture1, &postProcessTexture2};
    for (int i = 0; i < 3; ++i) {
        bool created = false;
        *textures[i] = createRenderTarget(GL_RGB, created);
        if (!created) {
            LOG_ERROR(function, "Failed to initialize post process pass texture %i.", i);
            return false;
        }
        buffers[i]->attach(*textures[i], GL_COLOR_ATTACHMENT0);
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
    repeatedLogs.nextFrame();
    const std::unique_ptr<ISceneQuery> query = scene.createQuery(camera);
    {
        const CProfiledPass profiled = profilePass("geometry");
        geometryPass(scene, camera, window, graphicsResourceManager, *query);
    }
    lightPass(scene, camera, window, graphicsResourceManager, *query);
    {
        const CProfiledPass profiled = profilePass("illumination");
        illuminationPass(scene, camera, window, graphicsResourceManager);
    }
    {
        const CProfiledPass profiled = profilePass("post-processing");
        postProcessPass(camera, window, graphicsResourceManager, illuminationTexture);
    }
    const CProfiledPass profiled = profilePass("display");
    CFrameBuffer::unbind();
    // Cleared with a colour of its own, not whatever the last light pass left.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (camera.getRenderSettings().displayMode) {
    case kDisplayDiffuseGlow:
        passthroughPass(window, graphicsResourceManager, diffuseGlowTexture);
        break;
    case kDisplayDepth:
        visualizeDepthPass(camera, window, graphicsResourceManager);
        break;
    case kDisplayNormalSpecular:
        passthroughPass(window, graphicsResourceManager, normalSpecularTexture);
        break;
    case kDisplayLight:
        passthroughPass(window, graphicsResourceManager, lightTexture);
        break;
    default:
        passthroughPass(window, graphicsResourceManager, postProcessResult);
        break;
    }
    reportGLError("CDeferredRenderer::draw");
}

void CDeferredRenderer::geometryPass(IScene& scene, ICamera& camera, IWindow& window,
                                     IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query) {
    const char* function = "CDeferredRenderer::geometryPass";
    setViewportToWindow(window);
    gBuffer.resize(window.getWidth(), window.getHeight());
    gBuffer.bind(GL_FRAMEBUFFER);
    const GLfloat diffuseGlowClear[] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat normalSpecularClear[] = {0.5f, 0.5f, 1.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, diffuseGlowClear);
    glClearBufferfv(GL_COLOR, 1, normalSpecularClear);
    glClear(GL_DEPTH_BUFFER_BIT);

    // The light passes read the main camera from the cache even when no object can be drawn.
    transform.setView(camera.getView());
    transform.setProjection(camera.getProjection());
    CShaderProgram* program = graphicsResourceManager.getShaderProgram(geometryProgramId);
    if (program == nullptr) {
        LOG_ERROR(function, "Shader program for geometry pass could not be retrieved.");
        CFrameBuffer::unbind();
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    program->setUniform(sc::kView, transform.getViewMatrix());
    program->setUniform(sc::kProjection, transform.getProjectionMatrix());
    drawSceneObjects(scene, query, graphicsResourceManager, program, transform, true, function);
    reportGLError(function);
    CFrameBuffer::unbind();
}

void CDeferredRenderer::shadowMapPass(IScene& scene, ICamera& lightCamera, IWindow& /*window*/,
                                      IGraphicsResourceManager& graphicsResourceManager) {
    const char* function = "CDeferredRenderer::shadowMapPass";
    shadowMapProgram = graphicsResourceManager.getShaderProgram(shadowMapProgramId);
    if (shadowMapProgram == nullptr) {
        LOG_ERROR(function, "Shader program for shadow map pass could not be retrieved.");
        return;
    }
    shadowMapBuffer.bind(GL_FRAMEBUFFER);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    shadowMapBuffer.resize(kShadowMapSize, kShadowMapSize);

    CTransformCache lightTransform;
    lightTransform.setView(lightCamera.getView());
    lightTransform.setProjection(lightCamera.getProjection());
    const std::unique_ptr<ISceneQuery> query = scene.createQuery(lightCamera);
    shadowMapProgram->setUniform(sc::kView, lightTransform.getViewMatrix());
    shadowMapProgram->setUniform(sc::kProjection, lightTransform.getProjectionMatrix());
    drawSceneObjects(scene, *query, graphicsResourceManager, shadowMapProgram, lightTransform, true, function);
    reportGLError(function);
    CFrameBuffer::unbind();
    glCullFace(GL_BACK);
}

void CDeferredRenderer::shadowCubePass(IScene& scene, ICamera& lightCamera, IWindow& /*window*/,
                                       IGraphicsResourceManager& graphicsResourceManager) {
    const char* function = "CDeferredRenderer::shadowCubePass";
    shadowCubeProgram = graphicsResourceManager.getShaderProgram(shadowCubeProgramId);
    if (shadowCubeProgram == nullptr) {
        LOG_ERROR(function, "Shader program for shadow cube pass could not be retrieved.");
        return;
    }
    shadowCubeProgram->activate();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glViewport(0, 0, kShadowCubeSize, kShadowCubeSize);

    const glm::vec3 lightPosition = lightCamera.getPosition();
    shadowCubeProgram->setUniform(sc::kLightPosition, lightPosition);
    const float farthest = std::numeric_limits<float>::max();
    glClearColor(farthest, farthest, farthest, farthest);
    for (const SCubeFace& face : kCubeFaces) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowCubeBuffer.getId());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, face.target, shadowCubeTexture->getId(), 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, kShadowCubeSize, kShadowCubeSize);
        const glm::mat4 faceView = glm::lookAt(lightPosition, lightPosition + face.direction, face.up);
        shadowCubeProgram->setUniform(sc::kProjection, lightCamera.getProjection());
        shadowCubeProgram->setUniform(sc::kView, faceView);
        const std::unique_ptr<ISceneQuery> query = scene.createQuery(lightCamera);
        CTransformCache objectTransform;
        drawSceneObjects(scene, *query, graphicsResourceManager, shadowCubeProgram, objectTransform, false, function);
    }
    reportGLError(function);
    CFrameBuffer::unbind();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glCullFace(GL_BACK);
}

void CDeferredRenderer::drawSceneObjects(IScene& scene, ISceneQuery& query,
                                         IGraphicsResourceManager& graphicsResourceManager, CShaderProgram* program,
                                         CTransformCache& transformCache, bool customShadersUnsupported,
                                         const char* function) {
    while (query.hasNextSceneObject()) {
        const std::int64_t index = query.getNextSceneObject();
        ResourceId meshId = kInvalidResourceId;
        ResourceId materialId = kInvalidResourceId;
        if (!placeSceneObject(scene, index, transformCache, meshId, materialId)) {
            if (repeatedLogs.isNew(function, "invalid object", index)) {
                LOG_ERROR(function, "Invalid scene object id %lld.", static_cast<long long>(index));
            }
            continue;
        }
        CMesh* mesh = graphicsResourceManager.getMesh(meshId);
        CMaterial* material = graphicsResourceManager.getMaterial(materialId);
        if (mesh == nullptr || material == nullptr) {
            if (repeatedLogs.isNew(function, "missing mesh or material", index)) {
                LOG_ERROR(function, "Mesh or material of scene object id %lld could not be retrieved.",
                          static_cast<long long>(index));
            }
            continue;
        }
        if (customShadersUnsupported && material->hasCustomShader()) {
            if (repeatedLogs.isNew(function, "custom shader", index)) {
                LOG_WARNING(function, "Deferred renderer does not support custom material shaders.");
            }
            continue;
        }
        draw(mesh, transformCache.getTranslationMatrix(), transformCache.getRotationMatrix(),
             transformCache.getScaleMatrix(), material, graphicsResourceManager, program);
    }
}

void CDeferredRenderer::draw(CMesh* mesh, const glm::mat4& translation, const glm::mat4& rotation,
                             const glm::mat4& scale, CMaterial* material,
                             IGraphicsResourceManager& graphicsResourceManager, CShaderProgram* program) {
    const char* function = "CDeferredRenderer::draw";
    reportGLError(function);
    program->activate();
    // One check after activating suffices: it drains every queued error, so a second one could find none.
    reportGLError(function);
    program->setUniform(sc::kTranslation, translation);
    program->setUniform(sc::kRotation, rotation);
    program->setUniform(sc::kScale, scale);
    program->setUniform(sc::kModel, translation * rotation * scale);
    reportGLError(function);
    bindMaterialTextures(*program, *material, graphicsResourceManager);
    reportGLError(function);
    drawMesh(mesh);
    reportGLError(function);
}

void CDeferredRenderer::lightPass(IScene& scene, ICamera& camera, IWindow& window,
                                  IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query) {
    setViewportToWindow(window);
    lightBuffer.resize(window.getWidth(), window.getHeight());
    lightBuffer.bind(GL_FRAMEBUFFER);
    glm::vec3 ambientColor(0.0f);
    float ambientIntensity = 0.0f;
    scene.getAmbientLight(ambientColor, ambientIntensity);
    const glm::vec3 ambient = ambientColor * ambientIntensity;
    glClearColor(ambient.r, ambient.g, ambient.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    {
        const CProfiledPass profiled = profilePass("point lights with shadow cubes");
        pointLightPass(scene, camera, window, graphicsResourceManager, query);
    }
    {
        const CProfiledPass profiled = profilePass("directional lights with shadow maps");
        directionalLightPass(scene, camera, window, graphicsResourceManager, query);
    }
    // Point light volumes cull front faces; the full-screen passes that follow need back faces culled on every
    // path, also when a light pass returned early.
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    CFrameBuffer::unbind();
}

void CDeferredRenderer::setLightInputs(CShaderProgram* program, IWindow& window) {
    bindTexture(program, depthTexture, 0, sc::kDepthTexture);
    bindTexture(program, normalSpecularTexture, 1, sc::kNormalSpecularTexture);
    setScreenSize(program, window);
    program->setUniform(sc::kInverseViewProjection, transform.getInverseViewProjectionMatrix());
}

void CDeferredRenderer::pointLightPass(IScene& scene, ICamera& /*camera*/, IWindow& window,
                                       IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query) {
    const char* function = "CDeferredRenderer::pointLightPass";
    CShaderProgram* program = nullptr;
    CMesh* sphere = nullptr;
    if (!findPassResources(graphicsResourceManager, pointLightProgramId, pointLightMeshId, function,
                           "Shader program for point light pass could not be retrieved.",
                           "Mesh object for point light pass could not be retrieved.", program, sphere)) {
        return;
    }
    while (query.hasNextPointLight()) {
        const std::int64_t index = query.getNextPointLight();
        glm::vec3 position(0.0f);
        float radius = 0.0f;
        glm::vec3 color(0.0f);
        float intensity = 0.0f;
        bool castsShadow = false;
        if (!scene.getPointLight(index, position, radius, color, intensity, castsShadow)) {
            LOG_ERROR(function, "Failed to retrieve point light data from point light id %i.", static_cast<int>(index));
            continue;
        }
        const glm::mat4 lightProjection =
            glm::perspective(kShadowCubeFieldOfView, 1.0f, kShadowCubeNearPlane, kShadowCubeFarFactor * radius);
        StaticCamera lightCamera(glm::mat4(1.0f), lightProjection, position);
        shadowCubePass(scene, lightCamera, window, graphicsResourceManager);

        setViewportToWindow(window);
        lightBuffer.bind(GL_FRAMEBUFFER);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glCullFace(GL_FRONT);

        setLightInputs(program, window);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCubeTexture->getId());
        program->setUniform(sc::kShadowCube, 2);
        transform.setTranslation(position);
        transform.setScale(glm::vec3(radius));
        transform.setRotation(glm::vec3(0.0f));
        program->setUniform(sc::kModelViewProjection, transform.getModelViewProjectionMatrix());
        program->setUniform(sc::kLightPosition, position);
        program->setUniform(sc::kLightRadius, radius);
        program->setUniform(sc::kLightColor, color);
        program->setUniform(sc::kLightIntensity, intensity);
        drawMesh(sphere);
    }
}

void CDeferredRenderer::directionalLightPass(IScene& scene, ICamera& camera, IWindow& window,
                                             IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query) {
    const char* function = "CDeferredRenderer::directionalLightPass";
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, directionalLightProgramId, directionalLightMeshId, function,
                           "Shader program for directional light pass could not be retrieved.",
                           "Mesh object for directional light pass could not be retrieved.", program, quad)) {
        return;
    }
    const glm::mat4 lightProjection = directionalLightProjection();
    while (query.hasNextDirectionalLight()) {
        const std::int64_t index = query.getNextDirectionalLight();
        glm::vec3 direction(0.0f);
        glm::vec3 color(0.0f);
        float intensity = 0.0f;
        bool castsShadow = false;
        if (!scene.getDirectionalLight(index, direction, color, intensity, castsShadow)) {
            LOG_ERROR(function, "Failed to retrieve directional light data from point light id %i.",
                      static_cast<int>(index));
            continue;
        }
        const glm::mat4 lightView = directionalLightView(direction);
        StaticCamera lightCamera(lightView, lightProjection, camera.getPosition());
        shadowMapPass(scene, lightCamera, window, graphicsResourceManager);

        lightBuffer.bind(GL_FRAMEBUFFER);
        setViewportToWindow(window);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glCullFace(GL_BACK);
        program->activate();

        setLightInputs(program, window);
        bindTexture(program, shadowMapTexture, 2, sc::kShadowMap);
        program->setUniform(sc::kShadowViewProjectionBias, kShadowBias * lightProjection * lightView);
        program->setUniform(sc::kLightDirection, direction);
        program->setUniform(sc::kLightColor, color);
        program->setUniform(sc::kLightIntensity, intensity);
        drawMesh(quad);
    }
    glCullFace(GL_BACK);
}

void CDeferredRenderer::illuminationPass(IScene& /*scene*/, ICamera& /*camera*/, IWindow& window,
                                         IGraphicsResourceManager& graphicsResourceManager) {
    setViewportToWindow(window);
    illuminationBuffer.resize(window.getWidth(), window.getHeight());
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, illuminationProgramId, illuminationMeshId,
                           "CDeferredRenderer::illuminationPass",
                           "Shader program for illumination pass could not be retrieved.",
                           "Mesh object for illumination pass could not be retrieved.", program, quad)) {
        return;
    }
    bindTexture(program, lightTexture, 0, sc::kLightTexture);
    bindTexture(program, diffuseGlowTexture, 1, sc::kDiffuseGlowTexture);
    bindTexture(program, depthTexture, 2, sc::kDepthTexture);
    setScreenSize(program, window);
    illuminationBuffer.bind(GL_FRAMEBUFFER);
    drawMesh(quad);
    CFrameBuffer::unbind();
}

bool CDeferredRenderer::findPassResources(IGraphicsResourceManager& graphicsResourceManager, ResourceId programId,
                                          ResourceId meshId, const char* function, const char* programMessage,
                                          const char* meshMessage, CShaderProgram*& program, CMesh*& mesh) {
    program = graphicsResourceManager.getShaderProgram(programId);
    if (program == nullptr) {
        LOG_ERROR(function, "%s", programMessage);
        return false;
    }
    mesh = graphicsResourceManager.getMesh(meshId);
    if (mesh == nullptr) {
        LOG_ERROR(function, "%s", meshMessage);
        return false;
    }
    return true;
}

void CDeferredRenderer::setScreenSize(CShaderProgram* program, IWindow& window) {
    program->setUniform(sc::kScreenWidth, static_cast<float>(window.getWidth()));
    program->setUniform(sc::kScreenHeight, static_cast<float>(window.getHeight()));
}

void CDeferredRenderer::postProcessPass(ICamera& camera, IWindow& window,
                                        IGraphicsResourceManager& graphicsResourceManager, const TexturePtr& input) {
    const SRenderSettings& settings = camera.getRenderSettings();
    setViewportToWindow(window);
    postProcessBuffer0.resize(window.getWidth(), window.getHeight());
    postProcessBuffer1.resize(window.getWidth(), window.getHeight());
    postProcessBuffer2.resize(window.getWidth(), window.getHeight());

    postProcessBuffer0.bind(GL_FRAMEBUFFER);
    if (settings.fxaa) {
        fxaaPass(window, graphicsResourceManager, input);
    } else {
        passthroughPass(window, graphicsResourceManager, input);
    }
    postProcessBuffer1.bind(GL_FRAMEBUFFER);
    fogPass(camera, window, graphicsResourceManager, postProcessTexture0);
    if (settings.depthOfField) {
        postProcessBuffer0.bind(GL_FRAMEBUFFER);
        gaussBlurVerticalPass(window, graphicsResourceManager, postProcessTexture1);
        postProcessBuffer2.bind(GL_FRAMEBUFFER);
        gaussBlurHorizontalPass(window, graphicsResourceManager, postProcessTexture0);
        postProcessBuffer0.bind(GL_FRAMEBUFFER);
        depthOfFieldPass(camera, window, graphicsResourceManager, postProcessTexture1, postProcessTexture2);
    } else {
        postProcessBuffer0.bind(GL_FRAMEBUFFER);
        passthroughPass(window, graphicsResourceManager, postProcessTexture1);
    }
    postProcessResult = postProcessTexture0;
}

void CDeferredRenderer::fxaaPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                 const TexturePtr& input) {
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, fxaaProgramId, postProcessMeshId, "CDeferredRenderer::fxaaPass",
                           "Shader program for fxaa pass could not be retrieved.",
                           "Mesh object for fxaa pass could not be retrieved.", program, quad)) {
        return;
    }
    bindTexture(program, input, 0, sc::kSceneTexture);
    setScreenSize(program, window);
    drawMesh(quad);
}

void CDeferredRenderer::passthroughPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                        const TexturePtr& input) {
    setViewportToWindow(window);
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, displayProgramId, illuminationMeshId,
                           "CDeferredRenderer::passthroughPass",
                           "Shader program for display pass could not be retrieved.",
                           "Mesh object for illumination pass could not be retrieved.", program, quad)) {
        return;
    }
    bindTexture(program, input, 0, sc::kSceneTexture);
    setScreenSize(program, window);
    drawMesh(quad);
}

void CDeferredRenderer::fogPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                const TexturePtr& input) {
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, fogProgramId, postProcessMeshId, "CDeferredRenderer::fogPass",
                           "Shader program for fog pass could not be retrieved.",
                           "Mesh object for fog pass could not be retrieved.", program, quad)) {
        return;
    }
    program->activate();
    bindTexture(program, input, 0, sc::kSceneTexture);
    bindTexture(program, depthTexture, 1, sc::kDepthTexture);
    setScreenSize(program, window);
    const int fogType = camera.getRenderSettings().fogType;
    program->setUniform(sc::kFogType, (fogType >= 0 && fogType <= 3) ? fogType : 0);
    drawMesh(quad);
}

void CDeferredRenderer::gaussBlurVerticalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                              const TexturePtr& input) {
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, gaussBlurVerticalProgramId, postProcessMeshId,
                           "CDeferredRenderer::gaussBlurVerticalPass",
                           "Shader program for vertical gauss blur pass could not be retrieved.",
                           "Mesh object for vertical gauss blur pass could not be retrieved.", program, quad)) {
        return;
    }
    bindTexture(program, input, 0, sc::kSceneTexture);
    program->setUniform(sc::kBlurStrength, kBlurStrength);
    setScreenSize(program, window);
    drawMesh(quad);
}

void CDeferredRenderer::gaussBlurHorizontalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                                const TexturePtr& input) {
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, gaussBlurHorizontalProgramId, postProcessMeshId,
                           "CDeferredRenderer::gaussBlurHorizontalPass",
                           "Shader program for horizontal gauss blur pass could not be retrieved.",
                           "Mesh object for horizontal gauss blur pass could not be retrieved.", program, quad)) {
        return;
    }
    bindTexture(program, input, 0, sc::kSceneTexture);
    program->setUniform(sc::kBlurStrength, kBlurStrength);
    setScreenSize(program, window);
    drawMesh(quad);
}

void CDeferredRenderer::depthOfFieldPass(ICamera& camera, IWindow& window,
                                         IGraphicsResourceManager& graphicsResourceManager,
                                         const TexturePtr& sharpInput, const TexturePtr& blurredInput) {
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, depthOfFieldProgramId, postProcessMeshId,
                           "CDeferredRenderer::depthOfFieldPass",
                           "Shader program for depth-of-field pass could not be retrieved.",
                           "Mesh object for depth-of-field pass could not be retrieved.", program, quad)) {
        return;
    }
    const SRenderSettings& settings = camera.getRenderSettings();
    bindTexture(program, sharpInput, 0, sc::kSceneTexture);
    bindTexture(program, blurredInput, 1, sc::kBlurTexture);
    bindTexture(program, depthTexture, 2, sc::kDepthTexture);
    program->setUniform(sc::kBlurNear, settings.blurNear);
    program->setUniform(sc::kFocusNear, settings.focusNear);
    program->setUniform(sc::kFocusFar, settings.focusFar);
    program->setUniform(sc::kBlurFar, settings.blurFar);
    program->setUniform(sc::kCameraPosition, camera.getPosition());
    program->setUniform(sc::kInverseViewProjection, transform.getInverseViewProjectionMatrix());
    setScreenSize(program, window);
    drawMesh(quad);
}

void CDeferredRenderer::visualizeDepthPass(ICamera& /*camera*/, IWindow& window,
                                           IGraphicsResourceManager& graphicsResourceManager) {
    CShaderProgram* program = nullptr;
    CMesh* quad = nullptr;
    if (!findPassResources(graphicsResourceManager, visualizeDepthProgramId, postProcessMeshId,
                           "CDeferredRenderer::visualizeDepthPass",
                           "Shader program for depth visualization pass could not be retrieved.",
                           "Mesh object for depth visualization pass could not be retrieved.", program, quad)) {
        return;
    }
    bindTexture(program, depthTexture, 0, sc::kDepthTexture);
    setScreenSize(program, window);
    program->setUniform(sc::kCameraZNear, kVisualizedNearPlane);
    program->setUniform(sc::kCameraZFar, kVisualizedFarPlane);
    drawMesh(quad);
}
