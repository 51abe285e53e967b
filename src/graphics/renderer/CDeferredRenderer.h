#pragma once

#include "graphics/renderer/CPassList.h"
#include "graphics/renderer/base/ARenderer.h"
#include "graphics/renderer/frame/CFrameStart.h"
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/pass/shadow/CShadowBudget.h"

#include <cstdint>

class CGeometryPass;
class CPointLightPass;
class CTiledLightPass;
class IResourceManager;

// Renders in stages: a geometry buffer of all objects, ambient occlusion, light accumulation with a shadow map per
// directional light and a shadow cube per point light, bloom, the lit image, then FXAA, fog and optionally blur with
// depth of field. The camera's render settings choose the post-processing steps and the image shown. Each stage is a
// pass of its own (src/graphics/renderer/pass) that declares its programs, the targets it makes and the images it
// reads and writes; the frame is the list of them, in CDeferredRenderer.cpp.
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
    void setShadowBudget(std::uint64_t bytes) { shadowBudget->set(bytes); }
    // Point lights' cube faces sized by how large each light looks (the default), or all of the largest side.
    void setShadowSizesByImportance(bool sized) { shadowCubes->setSizedByImportance(sized); }

    using SShadowStatistics = ::SShadowStatistics;
    // How often a light's shadow map or cube was drawn, and how often the one drawn before could be used again.
    const SShadowStatistics& getShadowStatistics() const { return shadowStatistics; }
    // The scene objects of the last frame drawn into the geometry buffer, and those left out of view.
    const SObjectCounts& getObjectCounts() const override;
    // Point lights of the last frame: all of the scene's, those drawn, and those left out (out of view, or lighting
    // nothing).
    std::size_t getScenePointLights() const { return frameStart.getScene().getPointLights().size(); }
    std::size_t getDrawnPointLights() const;
    std::size_t getCulledPointLights() const;

    // How point lights without a shadow are shaded: all in one pass by screen tiles (the default, the faster on
    // the bench), or each by its own volume as the lights with a shadow are.
    enum class EPointLightShading { Tiles, Volumes };
    void setPointLightShading(EPointLightShading shading);
    // The depth of the last frame's geometry, for measurements of what the lights reach.
    const CTexture& getDepthImage() const;

private:
    CDeferredRenderer();

    bool init(IResourceManager* resourceManager);

    CFrameStart frameStart;
    SShadowStatistics shadowStatistics;
    CRenderTargets targets;
    CPassList passes;
    // Passes the renderer's own operations reach; the list owns them.
    CGeometryPass* geometry = nullptr;
    CShadowCubePass* shadowCubes = nullptr;
    CShadowBudget* shadowBudget = nullptr;
    CPointLightPass* pointLights = nullptr;
    CTiledLightPass* tiledLights = nullptr;
};
