/*
 * Builds the list of passes that makes up a deferred frame and drives it. The constructor fixes
 * the draw order and keeps pointers to the passes that later setters and counters reach; init
 * starts and connects the list, then sets the shadow budget. For each frame, draw gets the context
 * from frameStart, reads the lights, fits the targets to the frame's size and runs the list.
 * Images pass between passes by name, but some passes also take references to others, so those
 * must be made first.
 */
#include "graphics/renderer/CDeferredRenderer.h"

#include "debug/CLogger.h"
#include "graphics/renderer/frame/PassSetup.h"
#include "graphics/renderer/pass/CAmbientLightPass.h"
#include "graphics/renderer/pass/CAmbientOcclusionPass.h"
#include "graphics/renderer/pass/CDirectionalLightPass.h"
#include "graphics/renderer/pass/CGeometryPass.h"
#include "graphics/renderer/pass/CIlluminationPass.h"
#include "graphics/renderer/pass/CPointLightPass.h"
#include "graphics/renderer/pass/CScreenQuadPass.h"
#include "graphics/renderer/pass/CTileBinningPass.h"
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

#include <memory>

namespace {

// The passes that log under functions of the renderer log here; the others log under their own class.
const SPassSites kGeometry{LOG_SITE("CDeferredRenderer::geometryPass"),
                           LOG_SITE("CDeferredRenderer::initGeometryPass")};
const SPassSites kShadowMaps{LOG_SITE("CDeferredRenderer::shadowMapPass"),
                             LOG_SITE("CDeferredRenderer::initShadowMapPass")};
const SPassSites kShadowCubes{LOG_SITE("CDeferredRenderer::shadowCubePass"),
                              LOG_SITE("CDeferredRenderer::initShadowCubePass")};
const SPassSites kShadowBudget{LOG_SITE("CDeferredRenderer::lightPass"), LOG_SITE("CDeferredRenderer::init")};
// draw also hands the run site to readLights, so reading the point lights and drawing them share
// one site; kDirectionalLights is used the same way.
const SPassSites kPointLights{LOG_SITE("CDeferredRenderer::pointLightPass"),
                              LOG_SITE("CDeferredRenderer::initPointLightPass")};
const SPassSites kDirectionalLights{LOG_SITE("CDeferredRenderer::directionalLightPass"),
                                    LOG_SITE("CDeferredRenderer::initDirectionalLightPass")};
const SPassSites kIllumination{LOG_SITE("CDeferredRenderer::illuminationPass"),
                               LOG_SITE("CDeferredRenderer::initIlluminationPass")};
const SPassSites kFxaa{LOG_SITE("CDeferredRenderer::fxaaPass"), LOG_SITE("CDeferredRenderer::initFxaaPass")};
const SPassSites kFog{LOG_SITE("CDeferredRenderer::fogPass"), LOG_SITE("CDeferredRenderer::initFogPass")};
// CBlurPass is added twice, once per direction; with a shared pair the site would not tell the two
// blurs apart.
const SPassSites kVerticalBlur{LOG_SITE("CDeferredRenderer::gaussBlurVerticalPass"),
                               LOG_SITE("CDeferredRenderer::initGaussBlurVerticalPass")};
const SPassSites kHorizontalBlur{LOG_SITE("CDeferredRenderer::gaussBlurHorizontalPass"),
                                 LOG_SITE("CDeferredRenderer::initGaussBlurHorizontalPass")};
const SPassSites kDepthOfField{LOG_SITE("CDeferredRenderer::depthOfFieldPass"),
                               LOG_SITE("CDeferredRenderer::initDepthOfFieldPass")};
const SPassSites kDisplay{LOG_SITE("CDeferredRenderer::passthroughPass"),
                          LOG_SITE("CDeferredRenderer::initDisplayPass")};
const SPassSites kVisualizeDepth{LOG_SITE("CDeferredRenderer::visualizeDepthPass"),
                                 LOG_SITE("CDeferredRenderer::initVisualizeDepthPass")};

// List entries keep this group's address, not a copy, so it stands at namespace scope: a local in
// the constructor would be gone before init reads it.
const CPassList::SGroup kPostProcessing{LOG_SITE("CDeferredRenderer::initPostProcessPass"),
                                        "Failed to initialize post processing pass."};

using EBlur = CBlurPass::EDirection;

} // namespace

// The frame, in the order its passes draw. Adding a pass is one line here.
CDeferredRenderer::CDeferredRenderer() {
    CObjectAdmission& admission = frameStart.getAdmission();
    geometry = &passes.add<CGeometryPass>({"Failed to intialize geometry pass."}, kGeometry, admission);
    // References returned by add stay valid as the list grows, because its vector moves
    // unique_ptrs and not the passes they point to.
    auto& shadowMaps =
        passes.add<CShadowMapPass>({"Failed to intialize shadow map pass."}, kShadowMaps, admission, shadowStatistics);
    shadowCubes = &passes.add<CShadowCubePass>({"Failed to initialize shadow cube pass."}, kShadowCubes, admission,
                                               shadowStatistics);
    // Takes both shadow passes, so it comes after them. The null failure text only leaves out the
    // renderer's own message: the pass is still required, and init returns false if it cannot
    // start.
    shadowBudget = &passes.add<CShadowBudget>({nullptr}, kShadowBudget, *shadowCubes, shadowMaps, shadowStatistics);
    // The binning pass takes a reference to this pass but runs before it, so the object is made
    // ahead of its place. Moving the unique_ptr into the list does not move the object, which
    // keeps that reference valid.
    auto tiled = std::make_unique<CTiledLightPass>();
    passes.add<CTileBinningPass>({nullptr}, *tiled, *shadowCubes);
    passes.add<CAmbientOcclusionPass>({"Failed to initialize ambient occlusion pass."});
    passes.add<CAmbientLightPass>({"Failed to initialize ambient light pass."});
    pointLights = &passes.add<CPointLightPass>({"Failed to initialize point light pass."}, kPointLights, *shadowCubes);
    tiledLights = &passes.add({"Failed to initialize tiled light pass."}, std::move(tiled));
    passes.add<CDirectionalLightPass>({"Failed to initialize directional light pass."}, kDirectionalLights, shadowMaps);
    passes.add<CBloomPass>({"Failed to initialize bloom pass."});
    passes.add<CIlluminationPass>({"Failed to initialize illumination pass."}, kIllumination);
    // From here to depth of field the passes start as one group. If fog fails, its own text is
    // logged at the initPostProcessPass site, then the group's text at the renderer's init site,
    // and the start ends.
    passes.add<CFxaaPass>({"Failed to initialize fxaa pass.", true, &kPostProcessing}, kFxaa);
    passes.add<CFogPass>({"Failed to initialize fog pass.", true, &kPostProcessing}, kFog);
    passes.add<CBlurPass>({"Failed to initialize gauss blur vertical pass.", true, &kPostProcessing}, EBlur::Vertical,
                          kVerticalBlur);
    passes.add<CBlurPass>({"Failed to initialize gauss blur horizontal pass.", true, &kPostProcessing},
                          EBlur::Horizontal, kHorizontalBlur);
    passes.add<CDepthOfFieldPass>({"Failed to initialize depth of field pass.", true, &kPostProcessing}, kDepthOfField);
    passes.add<CDisplayPass>({"Failed to initialize display pass."}, kDisplay);
    passes.add<CScreenQuadPass>({"Failed to initialize screen quad pass."});
    // This pass and the two after it are not required: a failed start is logged and the renderer
    // carries on. An image that one of them reads and no pass makes still fails init, since
    // connecting makes no exception.
    passes.add<CVisualizeDepthPass>({"Failed to initialize depth visualization pass.", false}, kVisualizeDepth);
    passes.add<CLightDisplayPass>({"Failed to initialize light display pass.", false});
    passes.add<CLightCountDisplayPass>({"Failed to initialize light count display pass.", false}, *tiledLights,
                                       *shadowCubes);
}

// Members go in reverse order of declaration, so the passes are destroyed before the targets,
// shadowStatistics and frameStart that they were given.
CDeferredRenderer::~CDeferredRenderer() = default;

CDeferredRenderer* CDeferredRenderer::create(IResourceManager* resourceManager) {
    // The constructor is private, which make_unique cannot call.
    std::unique_ptr<CDeferredRenderer> renderer(new CDeferredRenderer());
    if (!renderer->init(resourceManager)) {
        renderer.reset();
        LOG_ERROR("CDeferredRenderer::create", "Failed to create deferred renderer, initialization failed.");
        return nullptr;
    }
    return renderer.release();
}

bool CDeferredRenderer::init(IResourceManager* resourceManager) {
    const SLogSite site = LOG_SITE("CDeferredRenderer::init");
    LOG_INFO_AT(site, "Initializing deferred renderer.");
    // A GL error already pending ends the start before any pass is touched, so it is not blamed on
    // the first pass.
    if (PassSetup::reportGLError(site) || !passes.init(resourceManager, targets, site)) {
        return false;
    }
    // The constant is 64 bits wide, so the product is too: 4096 megabytes would give 4294967296
    // bytes, one more than 32 bits hold.
    setShadowBudget(kDefaultShadowBudgetMegabytes * 1024 * 1024);
    return true;
}

const SObjectCounts& CDeferredRenderer::getObjectCounts() const {
    return geometry->getObjectCounts();
}

// Both switches have to change together. With tiles, the volume pass keeps only the shadowed
// lights; with volumes, it takes them all and the tiled pass stops. Changing just one would light
// the unshadowed lights twice or not at all.
void CDeferredRenderer::setPointLightShading(EPointLightShading shading) {
    const bool tiled = shading == EPointLightShading::Tiles;
    tiledLights->setShading(tiled);
    pointLights->setShadowedOnly(tiled);
}

// With tiles, 3 lights drawn as volumes and 40 in tiles give 43. With volumes the tiled pass adds
// 0, so a count it may still hold is not mixed in.
std::size_t CDeferredRenderer::getDrawnPointLights() const {
    return pointLights->getDrawnLights() + (tiledLights->isShading() ? tiledLights->getDrawnLights() : 0);
}

std::size_t CDeferredRenderer::getCulledPointLights() const {
    return pointLights->getCulledLights() + (tiledLights->isShading() ? tiledLights->getCulledLights() : 0);
}

// Finds the target by name, so it needs a renderer whose init succeeded and a pass that makes a
// target called "depth".
const CTexture& CDeferredRenderer::getDepthImage() const {
    return *targets.find("depth")->texture;
}

void CDeferredRenderer::draw(IScene& scene, ICamera& camera, IWindow& window,
                             IGraphicsResourceManager& graphicsResourceManager) {
    const SFrameContext frame = frameStart.begin(scene, camera, window, graphicsResourceManager);
    frameStart.getScene().readLights(scene, kPointLights.run, kDirectionalLights.run);
    // Has to come before the passes run, or they would draw into images of the previous frame's
    // size.
    targets.resize(frame.width, frame.height);
    passes.run(frame, targets, getPassProfiler());
}
