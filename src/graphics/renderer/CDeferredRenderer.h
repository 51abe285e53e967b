#pragma once

#include "camera/SRenderSettings.h"
#include "debug/CRepeatedLogFilter.h"
#include "graphics/renderer/ARenderer.h"
#include "graphics/renderer/CMaterialTextureBinder.h"
#include "graphics/renderer/CShadowCache.h"
#include "graphics/renderer/CTransformCache.h"
#include "graphics/renderer/SCameraMatrices.h"
#include "graphics/renderer/SPassNames.h"
#include "graphics/renderer/SShadowCaster.h"
#include "graphics/renderer/core/CFrameBuffer.h"
#include "graphics/renderer/core/SPassState.h"
#include "graphics/renderer/pass/CScreenQuadPass.h"
#include "resource/core/ResourceTypes.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class CMaterial;
class CMesh;
class CShaderProgram;
class CTexture;
class ISceneQuery;
class IResourceManager;

// Renders in stages: a geometry buffer of all objects, light accumulation with a shadow map per directional light
// and a shadow cube per point light, the lit image, then FXAA, fog and optionally blur with depth of field. The
// camera's render settings choose the post-processing steps and the image shown. Every pass states its raster
// state, its input textures and its output target; none relies on what another pass left behind.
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

    // Shadow target formats, half the bytes of 32-bit distances and 24-bit depth, so made and cleared in half the
    // time. Half floats keep a cube's distances to one part in 2048, well inside the lookup's bias (0.4 % of the
    // distance plus 0.01); 16 bits resolve the map's 300 units of depth to 0.005, inside its bias of 0.015.
    static constexpr GLenum kShadowCubeFormat = GL_R16F;
    static constexpr GLenum kShadowMapFormat = GL_DEPTH_COMPONENT16;

    // How often a light's shadow map or cube was drawn, and how often the one drawn before could be used again.
    struct SShadowStatistics {
        std::uint64_t drawn = 0;
        std::uint64_t reused = 0;
    };
    const SShadowStatistics& getShadowStatistics() const { return shadowStatistics; }

private:
    using TexturePtr = std::shared_ptr<CTexture>;

    struct SPassResources {
        CShaderProgram* program = nullptr;
        CMesh* mesh = nullptr;
    };
    // A texture read by a pass; inputs go to texture units 0, 1, 2 in the order given.
    struct STextureInput {
        const char* sampler;
        const CTexture* texture;
    };
    using Inputs = std::initializer_list<STextureInput>;

    // One step of initialisation and the message logged when it fails.
    struct SInitStep {
        bool (CDeferredRenderer::*run)(IResourceManager*);
        const char* failure;
    };

    // A scene object of this frame, read once and shared by the passes. Only a drawable object has a caster.
    struct SFrameObject {
        enum class EState { Invalid, Missing, Drawable };
        EState state = EState::Invalid;
        bool customShader = false;
        SShadowCaster caster;
    };

    // The lights of this frame, read once: every shadow target is drawn before the first light samples one, because
    // a draw that samples a target waits until the drawing into it has finished.
    struct SFramePointLight {
        glm::vec3 position{0.0f};
        float radius = 0.0f;
        glm::vec3 color{0.0f};
        float intensity = 0.0f;
    };
    struct SFrameDirectionalLight {
        glm::vec3 direction{0.0f};
        glm::vec3 color{0.0f};
        float intensity = 0.0f;
        glm::mat4 view{1.0f}; // the light's view, shared by its shadow map and its light
    };

    CDeferredRenderer();

    bool init(IResourceManager* resourceManager);
    // Runs the steps in order up to the first that fails, whose message is logged under function.
    bool runInitSteps(std::initializer_list<SInitStep> steps, IResourceManager* resourceManager, const char* function);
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
    static bool loadScreenQuad(IResourceManager* resourceManager, const char* function, ResourceId& meshId);
    // A window-sized target texture, clamped at its edges. Passes read most targets texel for texel, at pixel
    // centres, where nearest sampling gives what filtering would for a quarter of a software rasteriser's work;
    // a target read between its texels asks for GL_LINEAR.
    static TexturePtr createRenderTarget(GLenum internalFormat, bool& created, GLenum filter = GL_NEAREST);
    // Logs the target's state; an incomplete target fails the init step, naming the target.
    static bool requireComplete(const CFrameBuffer& target, const char* name, const char* function);
    static bool reportGLError(const char* function);

    void setCameraMatrices(ICamera& camera);

    // Reads every object of the frame's query once: placement, mesh, material and bounding sphere.
    void readFrameObjects(const IScene& scene, IGraphicsResourceManager& graphicsResourceManager);
    // Whether a pass draws the object; an object that cannot be drawn, or whose custom shader the pass does not
    // support, is logged under the pass's function when it turns up.
    bool admit(const SFrameObject& object, const char* function, bool customShadersUnsupported);

    // 1. Geometry: every object's material colour, normal and depth into the G-buffer.
    void geometryPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager);
    // The casters that can shadow a directional light's map: the objects inside its volume.
    void collectShadowMapCasters(const glm::mat4& lightViewProjection, std::vector<SShadowCaster>& casters);
    // The casters that can shadow a point light: the objects within its radius.
    void collectShadowCubeCasters(const glm::vec3& position, float radius, std::vector<SShadowCaster>& casters);
    // Depth of the casters as a directional light sees them, into its shadow map; false when it could not draw.
    bool shadowMapPass(const ICamera& lightCamera, IGraphicsResourceManager& graphicsResourceManager,
                       const CShadowCache& shadow);
    // Distance of the casters from a point light into the six faces of its cube, each face drawing only the
    // casters inside it; false when it could not draw.
    bool shadowCubePass(const ICamera& lightCamera, IGraphicsResourceManager& graphicsResourceManager,
                        const CShadowCache& shadow);
    // Draws the light's shadow again unless the one drawn before still holds; false when it could not draw.
    template <typename DrawShadow>
    bool updateShadow(CShadowCache& shadow, const glm::vec4& light, IGraphicsResourceManager& graphicsResourceManager,
                      DrawShadow&& drawShadow);
    // The shadow of the n-th light of its kind, its target made when the light first turns up.
    CShadowCache& shadowMapOf(std::size_t light);
    CShadowCache& shadowCubeOf(std::size_t light);
    static CShadowCache& shadowOf(std::vector<CShadowCache>& shadows, std::size_t light, const TexturePtr& initTarget,
                                  TexturePtr (*makeTarget)());
    void drawCaster(const SShadowCaster& caster, CShaderProgram& program,
                    IGraphicsResourceManager& graphicsResourceManager);
    void draw(const CMesh* mesh, const glm::mat4& translation, const glm::mat4& rotation, const glm::mat4& scale,
              const CMaterial* material, IGraphicsResourceManager& graphicsResourceManager, CShaderProgram* program);

    // 2. Light: every light's shadow cube or map first, then the ambient light plus every light into the light buffer.
    void lightPass(IScene& scene, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                   ISceneQuery& query);
    void readFrameLights(IScene& scene, ISceneQuery& query);
    void drawShadowCubes(IGraphicsResourceManager& graphicsResourceManager);
    void drawShadowMaps(IGraphicsResourceManager& graphicsResourceManager);
    void pointLightPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager);
    void directionalLightPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager);
    // 3. Illumination: light buffer times material colour, into the lit image.
    void illuminationPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager);

    // 4. Post-processing: anti-aliasing and fog, and with depth of field the blurred image that the display pass
    // blends with the sharp one.
    void postProcessPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                         const CTexture& input);
    void fxaaPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager, const CTexture& input,
                  const CFrameBuffer& target);
    void fogPass(ICamera& camera, IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                 const CTexture& input, const CFrameBuffer& target);
    void gaussBlurVerticalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                               const CTexture& input, const CFrameBuffer& target);
    // blurAmounts is the fogged image, whose alpha tells how blurred each pixel is.
    void gaussBlurHorizontalPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                                 const CTexture& input, const CTexture& blurAmounts, const CFrameBuffer& target);
    bool depthOfFieldPass(const SRenderSettings& settings, IWindow& window,
                          IGraphicsResourceManager& graphicsResourceManager, const CTexture& sharpInput,
                          const CTexture& blurredInput, const CFrameBuffer& target);
    // 5. Display: one image into the window (the final one, or a raw buffer, as the display mode chooses); false
    // when its pass cannot run.
    bool displayPass(const SRenderSettings& settings, IWindow& window,
                     IGraphicsResourceManager& graphicsResourceManager);
    bool displayFinalImage(const SRenderSettings& settings, IWindow& window,
                           IGraphicsResourceManager& graphicsResourceManager);
    bool passthroughPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager, const CTexture& input,
                         const CFrameBuffer& target);
    bool visualizeDepthPass(IWindow& window, IGraphicsResourceManager& graphicsResourceManager,
                            const CFrameBuffer& target);

    // Looks up a pass's program and mesh, logging the pass's message for whichever is missing.
    static bool findPassResources(IGraphicsResourceManager& graphicsResourceManager, const SPassNames& names,
                                  ResourceId programId, ResourceId meshId, SPassResources& found);
    // Draws the mesh with the program into the target with the given state: inputs on units 0 onwards, the screen
    // size, then the pass's own uniforms.
    template <typename SetUniforms>
    void drawScreenPass(const SPassResources& resources, const SPassState& state, const CFrameBuffer& target,
                        Inputs inputs, IWindow& window, SetUniforms&& setUniforms) const;
    // A whole full-screen pass: resources, drawing, one GL error check under the pass's name. A pass that cannot
    // run leaves its target as it was and returns false.
    template <typename SetUniforms>
    bool fullScreenPass(IGraphicsResourceManager& graphicsResourceManager, const SPassNames& names,
                        ResourceId programId, ResourceId meshId, const CFrameBuffer& target, Inputs inputs,
                        IWindow& window, SetUniforms&& setUniforms);

    CTransformCache transform;
    SCameraMatrices cameraMatrices;
    // Kept from frame to frame so that a steady frame allocates nothing.
    std::unique_ptr<ISceneQuery> frameQuery;
    std::vector<SFrameObject> frameObjects;
    std::vector<SFramePointLight> framePointLights;
    std::vector<SFrameDirectionalLight> frameDirectionalLights;
    // One per light of each kind, in the order of the scene's lights; shadows that still hold are not drawn again.
    std::vector<CShadowCache> shadowMaps;
    std::vector<CShadowCache> shadowCubes;
    SShadowStatistics shadowStatistics;
    CFrameBuffer gBuffer;
    TexturePtr depthTexture;
    TexturePtr diffuseGlowTexture;
    TexturePtr normalSpecularTexture;
    ResourceId geometryProgramId = kInvalidResourceId;
    ResourceId shadowMapProgramId = kInvalidResourceId;
    CShaderProgram* shadowMapProgram = nullptr;
    CFrameBuffer shadowMapBuffer;
    TexturePtr shadowMapTexture;
    // Attached again only when another directional light's map is drawn.
    const CTexture* shadowMapAttached = nullptr;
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
    // The sharp image of this frame: anti-aliased when FXAA is on, and fogged.
    TexturePtr postProcessResult;
    // The blurred image of this frame for depth of field, or none when it is off.
    TexturePtr postProcessBlurred;
    ResourceId gaussBlurVerticalProgramId = kInvalidResourceId;
    ResourceId gaussBlurHorizontalProgramId = kInvalidResourceId;
    ResourceId fxaaProgramId = kInvalidResourceId;
    ResourceId fogProgramId = kInvalidResourceId;
    ResourceId depthOfFieldProgramId = kInvalidResourceId;
    ResourceId displayProgramId = kInvalidResourceId;
    ResourceId visualizeDepthProgramId = kInvalidResourceId;
    CScreenQuadPass screenQuadPass;
    CFrameBuffer windowBuffer = CFrameBuffer::windowFrameBuffer();
    CMaterialTextureBinder materialTextures;
    // An object that cannot be drawn is reported when it turns up, not in every frame and pass.
    CRepeatedLogFilter repeatedLogs;
};
