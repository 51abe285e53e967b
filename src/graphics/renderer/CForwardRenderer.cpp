#include "graphics/renderer/CForwardRenderer.h"

#include "camera/ICamera.h"
#include "debug/CLogger.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/core/CRenderState.h"
#include "graphics/resource/GLError.h"
#include "graphics/resource/IGraphicsResourceManager.h"
#include "graphics/window/IWindow.h"
#include "resource/core/IResourceManager.h"
#include "scene/IScene.h"

#include <epoxy/gl.h>

#include <string>

namespace {

const char* const kDefaultProgramFile = "data/shader/forward_test_0.ini";

// Depth-tested, back faces culled, cleared to grey: the whole state of the renderer's one pass.
SPassState forwardState() {
    SPassState state;
    state.depthTest = true;
    state.clearColor = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    return state;
}

const SPassState kForwardState = forwardState();

} // namespace

CForwardRenderer* CForwardRenderer::create(IResourceManager* resourceManager) {
    CForwardRenderer* renderer = new CForwardRenderer();
    if (!renderer->init(resourceManager)) {
        delete renderer;
        LOG_ERROR("CForwardRenderer::create", "Failed to create forward renderer, initialization failed.");
        return nullptr;
    }
    return renderer;
}

bool CForwardRenderer::init(IResourceManager* resourceManager) {
    CRenderState::forget();
    CRenderState::apply(kForwardState);
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CForwardRenderer::init", "GL Error: %s", error.c_str());
        return false;
    }
    return initDefaultShaders(resourceManager);
}

bool CForwardRenderer::initDefaultShaders(IResourceManager* resourceManager) {
    defaultProgramId = resourceManager != nullptr ? resourceManager->loadShader(kDefaultProgramFile) : -1;
    if (defaultProgramId == -1) {
        LOG_ERROR("CForwardRenderer::initDefaultShaders", "Failed to initialize the default shader from file %s.",
                  kDefaultProgramFile);
        return false;
    }
    return true;
}

void CForwardRenderer::draw(IScene& scene, ICamera& camera, IWindow& window,
                            IGraphicsResourceManager& graphicsResourceManager) {
    window.makeContextCurrent();
    // Whatever ran between frames (the overlay, the other renderer) may have set GL state directly.
    CRenderState::forget();
    repeatedLogs.nextFrame();
    materialTextures.reset();
    const CProfiledPass pass = profilePass("forward");
    defaultProgram = graphicsResourceManager.getShaderProgram(defaultProgramId);

    windowBuffer.resize(window.getWidth(), window.getHeight());
    windowBuffer.bind();
    CRenderState::apply(kForwardState);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    view = camera.getView();
    projection = camera.getProjection();
    scene.refreshQuery(camera, query);
    if (defaultProgram != nullptr) {
        defaultProgram->setUniform(ShaderConstants::kView, view);
        defaultProgram->setUniform(ShaderConstants::kProjection, projection);
    }
    while (query->hasNextSceneObject()) {
        drawSceneObject(scene, query->getNextSceneObject(), graphicsResourceManager);
    }

    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CForwardRenderer::draw", "GL Error: %s", error.c_str());
    }
}

void CForwardRenderer::drawSceneObject(const IScene& scene, std::int64_t index,
                                       IGraphicsResourceManager& graphicsResourceManager) {
    const char* function = "CForwardRenderer::draw";
    ResourceId meshId = kInvalidResourceId;
    ResourceId materialId = kInvalidResourceId;
    if (!placeSceneObject(scene, index, transforms, meshId, materialId)) {
        if (repeatedLogs.isNew(function, "invalid object", index)) {
            LOG_ERROR(function, "Invalid scene object id %li.", static_cast<long>(index));
        }
        return;
    }
    CMesh* mesh = graphicsResourceManager.getMesh(meshId);
    CMaterial* material = graphicsResourceManager.getMaterial(materialId);
    // A resource whose GPU object could not be built has no object here; skip it and keep the frame going.
    const char* missing = mesh == nullptr ? "mesh" : material == nullptr ? "material" : nullptr;
    if (missing != nullptr) {
        if (repeatedLogs.isNew(function, missing, index)) {
            LOG_ERROR(function, "Scene object skipped: its %s is missing.", missing);
        }
        return;
    }
    if (programFor(*material) == nullptr) {
        if (repeatedLogs.isNew(function, "program", index)) {
            LOG_ERROR(function, "Scene object skipped: the default shader program is missing.");
        }
        return;
    }
    draw(mesh, transforms.getTranslationMatrix(), transforms.getRotationMatrix(), transforms.getScaleMatrix(), material,
         graphicsResourceManager);
}

CShaderProgram* CForwardRenderer::programFor(const CMaterial& material) const {
    return material.hasCustomShader() ? material.getCustomShader() : defaultProgram;
}

void CForwardRenderer::draw(CMesh* mesh, const glm::mat4& translation, const glm::mat4& rotation,
                            const glm::mat4& scale, CMaterial* material,
                            IGraphicsResourceManager& graphicsResourceManager) {
    // drawSceneObject reports a missing part once; drawing without one is impossible.
    CShaderProgram* program = material != nullptr ? programFor(*material) : nullptr;
    if (mesh == nullptr || program == nullptr) {
        return;
    }
    program->activate();
    if (material->hasCustomShader()) {
        program->setUniform(ShaderConstants::kView, view);
        program->setUniform(ShaderConstants::kProjection, projection);
    }
    setObjectPlacement(*program, translation, rotation, scale);
    materialTextures.bind(*program, *material, graphicsResourceManager);
    drawMesh(mesh);
}
