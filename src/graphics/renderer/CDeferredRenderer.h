#pragma once

#include "debug/CRepeatedLogFilter.h"
#include "graphics/renderer/ARenderer.h"
#include "graphics/renderer/CTransformCache.h"
#include "graphics/renderer/core/CFrameBuffer.h"
#include "graphics/renderer/pass/CScreenQuadPass.h"
#include "resource/core/ResourceTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

class CMaterial;
class CMesh;
class CShaderProgram;
class CTexture;
class ISceneQuery;
class IResourceManager;

// Renders in stages: a geometry buffer of all objects, light accumulation with a shadow map per directional light
// and a shadow cube per point light, the lit image, then FXAA, fog and optionally blur with depth of field. The
// camera's render settings choose the post-processing steps and the image shown.
class CDeferredRenderer : public ARenderer {
public:
    // Builds and initialises a renderer with a current GL context; null (after an Error line) when that fails.
    // The caller owns the result.
    static CDeferredRenderer* create(IResourceManager* resourceManager);

    ~CDeferredRenderer() override;
    CDeferredRenderer(const CDeferredRenderer&) = delete;
    CDeferredRenderer& operator=(const CDeferredRenderer&) = delete;

    void draw(IScene& scene, ICamera& camera, IWindow& window,
              IGraphicsResourceManager& graphicsResourceManager) override;

private:
    using TexturePtr = std::shared_ptr<CTexture>;

    CDeferredRenderer();

    bool init(IResourceManager* resourceManager);
    bool initGeometryPass(IResourceManager* resourceManager);
    bool initShadowMapPass(IResourceManager* resourceManager);
    bool initShadowCubePass(IResourceManager* resourceManager);
    bool initPointLightPass(IResourceManager* resourceManager);
    bool initDirectionalLightPass(IResourceManager* resourceManager);
    bool initIlluminationPass(IResourceManager* resourceManager);
    bool initPostProcessPass(IResourceManager* resourceManager);
    bool initGaussBlurHorizontalPass(IResourceManager* resourceManager);
    bool initGaussBlurVerticalPass(IResourceManager* resourceManager);
    bool initFxaaPass(IResourceManager* resourceManager);
    bool initFogPass(IResourceManager* resourceManager);
    bool initDepthOfFieldPass(IResourceManager* resourceManager);
    bool initDisplayPass(IResourceManager* resourceManager);
    bool initVisualizeDepthPass(IResourceManager* resourceManager);

    static bool loadProgram(IResourceManager* resourceManager, const char* file, const char* function,
                            ResourceId& programId);
    static TexturePtr createRenderTarget(GLenum internalFormat, bool& created);
    static bool reportGLError(const char* function);

    void geometryPass(IScene& scene, ICamera& camera, IWindow& window,
                      IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query);
    void shadowMapPass(IScene& scene, ICamera& lightCamera, IWindow& window,
                       IGraphicsResourceManager& graphicsResourceManager);
    void shadowCubePass(IScene& scene, ICamera& lightCamera, IWindow& window,
                        IGraphicsResourceManager& graphicsResourceManager);
    // Draws every object of a query with one program; custom-shader materials are skipped with a warning when
    // customShadersUnsupported is set. function names the pass in log lines.
    void drawSceneObjects(IScene& scene, ISceneQuery& query, IGraphicsResourceManager& graphicsResourceManager,
                          CShaderProgram* program, CTransformCache& transformCache, bool customShadersUnsupported,
                          const char* function);
    void draw(CMesh* mesh, const glm::mat4& translation, const glm::mat4& rotation, const glm::mat4& scale,
              CMaterial* material, IGraphicsResourceManager& graphicsResourceManager, CShaderProgram* program);

    void lightPass(IScene& scene, ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                   ISceneQuery& query);
    void pointLightPass(IScene& scene, ICamera& camera, IWindow& window,
                        IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query);
    void directionalLightPass(IScene& scene, ICamera& camera, IWindow& window,
                              IGraphicsResourceManager& graphicsResourceManager, ISceneQuery& query);
    void illuminationPass(IScene& scene, ICamera& camera, IWindow& window,
                          IGraphicsResourceManager& graphicsResourceManager);
    // Binds the light buffer's inputs from the geometry buffer plus one shadow texture to units 0 to 2.
    void setLightInputs(CShaderProgram* program, IWindow& window);

    void postProcessPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                         const TexturePtr& input);
    void fxaaPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager, const TexturePtr& input);
    void fogPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                 const TexturePtr& input);
    void gaussBlurVerticalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                               const TexturePtr& input);
    void gaussBlurHorizontalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                 const TexturePtr& input);
    void depthOfFieldPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                          const TexturePtr& sharpInput, const TexturePtr& blurredInput);
    void passthroughPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager, const TexturePtr& input);
    void visualizeDepthPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager);
    // Looks up a full-screen pass's program and mesh, logging the given message for whichever is missing.
    static bool findPassResources(IGraphicsResourceManager& graphicsResourceManager, ResourceId programId,
                                  ResourceId meshId, const char* function, const char* programMessage,
                                  const char* meshMessage, CShaderProgram*& program, CMesh*& mesh);
    static void setScreenSize(CShaderProgram* program, IWindow& window);

    CTransformCache transform;
    CFrameBuffer gBuffer;
    TexturePtr depthTexture;
    TexturePtr diffuseGlowTexture;
    TexturePtr normalSpecularTexture;
    ResourceId geometryProgramId = kInvalidResourceId;
    ResourceId shadowMapProgramId = kInvalidResourceId;
    CShaderProgram* shadowMapProgram = nullptr;
    CFrameBuffer shadowMapBuffer;
    TexturePtr shadowMapTexture;
    ResourceId shadowCubeProgramId = kInvalidResourceId;
    CShaderProgram* shadowCubeProgram = nullptr;
    CFrameBuffer shadowCubeBuffer;
    TexturePtr shadowCubeDepthTexture;
    TexturePtr shadowCubeTexture;
    CFrameBuffer lightBuffer;
    TexturePtr lightTexture;
    ResourceId pointLightProgramId = kInvalidResourceId;
    ResourceId pointLightMeshId = kInvalidResourceId;
    ResourceId directionalLightProgramId = kInvalidResourceId;
    ResourceId directionalLightMeshId = kInvalidResourceId;
    ResourceId illuminationProgramId = kInvalidResourceId;
    ResourceId illuminationMeshId = kInvalidResourceId;
    CFrameBuffer illuminationBuffer;
    TexturePtr illuminationTexture;
    ResourceId postProcessMeshId = kInvalidResourceId;
    CFrameBuffer postProcessBuffer0;
    CFrameBuffer postProcessBuffer1;
    CFrameBuffer postProcessBuffer2;
    TexturePtr postProcessTexture0;
    TexturePtr postProcessTexture1;
    TexturePtr postProcessTexture2;
    TexturePtr postProcessResult;
    ResourceId gaussBlurVerticalProgramId = kInvalidResourceId;
    ResourceId gaussBlurHorizontalProgramId = kInvalidResourceId;
    ResourceId fxaaProgramId = kInvalidResourceId;
    ResourceId fogProgramId = kInvalidResourceId;
    ResourceId depthOfFieldProgramId = kInvalidResourceId;
    ResourceId displayProgramId = kInvalidResourceId;
    ResourceId visualizeDepthProgramId = kInvalidResourceId;
    CScreenQuadPass screenQuadPass;
    // An object that cannot be drawn is reported when it turns up, not in every frame and pass.
    CRepeatedLogFilter repeatedLogs;
};
