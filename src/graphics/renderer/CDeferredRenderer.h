#pragma once

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/ARenderer.h"
#include "graphics/renderer/CRenderTargets.h"
#include "graphics/renderer/frame/CFrameScene.h"
#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/CTransformCache.h"
#include "graphics/renderer/frame/SCameraMatrices.h"
#include "graphics/renderer/pass/CAmbientLightPass.h"
#include "graphics/renderer/pass/CAmbientOcclusionPass.h"
#include "graphics/renderer/pass/CDirectionalLightPass.h"
#include "graphics/renderer/pass/CGeometryPass.h"
#include "graphics/renderer/pass/CIlluminationPass.h"
#include "graphics/renderer/pass/CPointLightPass.h"
#include "graphics/renderer/pass/CScreenQuadPass.h"
#include "graphics/renderer/pass/CTiledLightPass.h"
#include "graphics/renderer/pass/post/CBloomPass.h"
#include "graphics/renderer/pass/post/CBlurPass.h"
#include "graphics/renderer/pass/post/CDepthOfFieldPass.h"
#include "graphics/renderer/pass/post/CDisplayPass.h"
#include "graphics/renderer/pass/post/CFogPass.h"
#include "graphics/renderer/pass/post/CFxaaPass.h"
#include "graphics/renderer/pass/post/CLightCountDisplayPass.h"
#include "graphics/renderer/pass/post/CLightDisplayPass.h"
#include "graphics/renderer/pass/post/CVisualizeDepthPass.h"
#include "graphics/renderer/pass/shadow/CShadowBudget.h"

#include <functional>
#include <initializer_list>

class IResourceManager;

// Renders in stages: a geometry buffer of all objects, ambient occlusion, light accumulation with a shadow map per
// directional light and a shadow cube per point light, bloom, the lit image, then FXAA, fog and optionally blur with
// depth of field. The
// camera's render settings choose the post-processing steps and the image shown. Each stage is a pass of its own
// (src/graphics/renderer/pass) that states its raster state, its inputs and its output; draw lists them in order.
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

    // Shadow targets come from this many bytes at most, whatever the scene (see CShadowBudget). Lights beyond it
    // are lit without a shadow.
    static constexpr std::uint64_t kDefaultShadowBudgetMegabytes = CShadowBudget::kDefaultMegabytes;
    static constexpr std::uint64_t kMinShadowBudgetBytes = CShadowBudget::kMinBytes;
    void setShadowBudget(std::uint64_t bytes) { shadowBudget.set(bytes); }
    // Point lights' cube faces sized by how large each light looks (the default), or all of the largest side.
    void setShadowSizesByImportance(bool sized) { shadowCubes.setSizedByImportance(sized); }

    using SShadowStatistics = ::SShadowStatistics;
    // How often a light's shadow map or cube was drawn, and how often the one drawn before could be used again.
    const SShadowStatistics& getShadowStatistics() const { return shadowStatistics; }
    // The scene objects of the last frame drawn into the geometry buffer, and those left out of view.
    const SObjectCounts& getObjectCounts() const override { return geometry.getObjectCounts(); }
    // Point lights of the last frame: all of the scene's, those drawn, and those left out (out of view, or lighting
    // nothing).
    std::size_t getScenePointLights() const { return frameScene.getPointLights().size(); }
    std::size_t getDrawnPointLights() const;
    std::size_t getCulledPointLights() const;

    // How point lights without a shadow are shaded: all in one pass by screen tiles (the default, the faster on
    // the bench), or each by its own volume as the lights with a shadow are.
    enum class EPointLightShading { Tiles, Volumes };
    void setPointLightShading(EPointLightShading shading) { pointLightShading = shading; }
    // The depth of the last frame's geometry, for measurements of what the lights reach.
    const CTexture& getDepthImage() const { return targets.texture(CRenderTargets::ETarget::Depth); }

private:
    // One step of initialisation and the message logged when it fails.
    struct SInitStep {
        std::function<bool()> run;
        const char* failure;
    };

    CDeferredRenderer();

    bool init(IResourceManager* resourceManager);
    bool initPostProcessing(IResourceManager* resourceManager);
    // Runs the steps in order up to the first that fails, whose message is logged under function.
    static bool runInitSteps(std::initializer_list<SInitStep> steps, const char* function);

    void setCameraMatrices(ICamera& camera);
    // Ambient occlusion when it is on or shown; null otherwise.
    const CTexture* occlusionImage(const SFrameContext& frame);
    // Every shadow, ambient occlusion, the ambient light (occluded when occlusion is on), then every light into the
    // light buffer.
    void lightPasses(const SFrameContext& frame);
    // The bloom image when bloom is on; null otherwise.
    const CTexture* bloomImage(const SFrameContext& frame);
    // The lit image, with bloom when it is given.
    const CTexture& illuminate(const SFrameContext& frame, const CTexture* bloomed);
    // Anti-aliasing and fog, and with depth of field the blurred image that the display blends with the sharp one;
    // the sharp image is returned, the blurred one (or null) written to blurred.
    const CTexture& postProcess(const SFrameContext& frame, const CTexture& lit, const CTexture*& blurred);
    // One image into the window (the final one, or a raw buffer, as the display mode chooses).
    void display(const SFrameContext& frame, const CTexture& image, const CTexture* blurred);
    bool displayImage(const SFrameContext& frame, const CTexture& image, const CTexture* blurred);

    CTransformCache transform;
    SCameraMatrices cameraMatrices;
    CFrameScene frameScene;
    CObjectAdmission admission;
    SShadowStatistics shadowStatistics;
    EPointLightShading pointLightShading = EPointLightShading::Tiles;
    CRenderTargets targets;
    CFrameBuffer windowBuffer = CFrameBuffer::windowFrameBuffer();

    CGeometryPass geometry{admission};
    CShadowCubePass shadowCubes{admission, shadowStatistics};
    CShadowMapPass shadowMaps{admission, shadowStatistics};
    CShadowBudget shadowBudget{shadowCubes, shadowMaps, shadowStatistics};
    CAmbientOcclusionPass ambientOcclusion;
    CAmbientLightPass ambientLight;
    CPointLightPass pointLights;
    CTiledLightPass tiledLights;
    CDirectionalLightPass directionalLights;
    CBloomPass bloom;
    CIlluminationPass illumination;
    CFxaaPass fxaa;
    CFogPass fog;
    CBlurPass blur;
    CDepthOfFieldPass depthOfField;
    CDisplayPass displayImagePass;
    CVisualizeDepthPass visualizeDepth;
    CLightDisplayPass lightDisplay;
    CLightCountDisplayPass lightCountDisplay;
    CScreenQuadPass screenQuadPass;
};
