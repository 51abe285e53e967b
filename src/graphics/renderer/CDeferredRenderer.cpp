#include "graphics/renderer/CDeferredRenderer.h"

#include "camera/ICamera.h"
#include "debug/CLogger.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/pass/PassSetup.h"
#include "graphics/window/IWindow.h"

#include <memory>

namespace {

using ETarget = CRenderTargets::ETarget;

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

bool CDeferredRenderer::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::init";
    LOG_INFO(function, "Initializing deferred renderer.");
    if (PassSetup::reportGLError(function)) {
        return false;
    }
    const bool passesReady = runInitSteps(
        {
            {[&] { return geometry.init(resourceManager, targets); }, "Failed to intialize geometry pass."},
            {[&] { return shadowMaps.init(resourceManager); }, "Failed to intialize shadow map pass."},
            {[&] { return shadowCubes.init(resourceManager); }, "Failed to initialize shadow cube pass."},
            {[&] { return ambientOcclusion.init(resourceManager, targets); },
             "Failed to initialize ambient occlusion pass."},
            {[&] { return ambientLight.init(resourceManager); }, "Failed to initialize ambient light pass."},
            {[&] {
                 return pointLights.init(resourceManager) &&
                        targets.initLightBuffer("CDeferredRenderer::initPointLightPass");
             },
             "Failed to initialize point light pass."},
            {[&] { return tiledLights.init(resourceManager); }, "Failed to initialize tiled light pass."},
            {[&] { return directionalLights.init(resourceManager); }, "Failed to initialize directional light pass."},
            {[&] { return bloom.init(resourceManager, targets); }, "Failed to initialize bloom pass."},
            {[&] { return illumination.init(resourceManager, targets); }, "Failed to initialize illumination pass."},
            {[&] { return initPostProcessing(resourceManager); }, "Failed to initialize post processing pass."},
            {[&] { return displayImagePass.init(resourceManager); }, "Failed to initialize display pass."},
        },
        function);
    if (!passesReady) {
        return false;
    }
    if (!screenQuadPass.init(resourceManager)) {
        LOG_ERROR(function, "Failed to initialize screen quad pass.");
        return false;
    }
    if (!visualizeDepth.init(resourceManager)) {
        LOG_ERROR(function, "Failed to initialize depth visualization pass.");
    }
    if (!lightDisplay.init(resourceManager)) {
        LOG_ERROR(function, "Failed to initialize light display pass.");
    }
    if (!lightCountDisplay.init(resourceManager)) {
        LOG_ERROR(function, "Failed to initialize light count display pass.");
    }
    setShadowBudget(kDefaultShadowBudgetMegabytes * 1024 * 1024);
    return true;
}

std::size_t CDeferredRenderer::getDrawnPointLights() const {
    const bool tiled = pointLightShading == EPointLightShading::Tiles;
    return pointLights.getDrawnLights() + (tiled ? tiledLights.getDrawnLights() : 0);
}

std::size_t CDeferredRenderer::getCulledPointLights() const {
    const bool tiled = pointLightShading == EPointLightShading::Tiles;
    return pointLights.getCulledLights() + (tiled ? tiledLights.getCulledLights() : 0);
}

bool CDeferredRenderer::initPostProcessing(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initPostProcessPass";
    return runInitSteps(
        {
            {[&] { return blur.initHorizontal(resourceManager); }, "Failed to initialize gauss blur horizontal pass."},
            {[&] { return blur.initVertical(resourceManager); }, "Failed to initialize gauss blur vertical pass."},
            {[&] { return fxaa.init(resourceManager); }, "Failed to initialize fxaa pass."},
            {[&] { return fog.init(resourceManager); }, "Failed to initialize fog pass."},
            {[&] { return targets.initPostProcessImages(function); }, nullptr},
            {[&] { return depthOfField.init(resourceManager); }, "Failed to initialize depth of field pass."},
        },
        function);
}

bool CDeferredRenderer::runInitSteps(std::initializer_list<SInitStep> steps, const char* function) {
    for (const SInitStep& step : steps) {
        if (!step.run()) {
            if (step.failure != nullptr) {
                LOG_ERROR(function, "%s", step.failure);
            }
            return false;
        }
    }
    return true;
}

void CDeferredRenderer::draw(IScene& scene, ICamera& camera, IWindow& window,
                             IGraphicsResourceManager& graphicsResourceManager) {
    window.makeContextCurrent();
    // Whatever ran between frames (the overlay, another renderer) may have set GL state directly.
    CRenderState::forget();
    admission.nextFrame();
    setCameraMatrices(camera);
    frameScene.readObjects(scene, camera, graphicsResourceManager);
    targets.resize(window.getWidth(), window.getHeight());
    const SFrameContext frame{window.getWidth(),          window.getHeight(), cameraMatrices,
                              camera.getRenderSettings(), frameScene,         graphicsResourceManager};
    {
        const CProfiledPass profiled = profilePass("geometry");
        geometry.run(frame, targets.geometryBuffer());
    }
    frameScene.readLights(scene);
    lightPasses(frame);
    const CTexture& lit = illuminate(frame, bloomImage(frame));
    const CTexture* blurred = nullptr;
    const CTexture* image = nullptr;
    {
        const CProfiledPass profiled = profilePass("post-processing");
        image = &postProcess(frame, lit, blurred);
    }
    const CProfiledPass profiled = profilePass("display");
    display(frame, *image, blurred);
}

const CTexture* CDeferredRenderer::occlusionImage(const SFrameContext& frame) {
    if (!frame.settings.ambientOcclusion && frame.settings.displayMode != EDisplayMode::Occlusion) {
        return nullptr;
    }
    const CProfiledPass profiled = profilePass("ambient occlusion");
    return &ambientOcclusion.run(frame, {targets.texture(ETarget::Depth), targets.texture(ETarget::NormalSpecular)},
                                 {targets.target(ETarget::Occlusion), targets.target(ETarget::OcclusionBlurred)});
}

const CTexture* CDeferredRenderer::bloomImage(const SFrameContext& frame) {
    if (!frame.settings.bloom) {
        return nullptr;
    }
    const CProfiledPass profiled = profilePass("bloom");
    return &bloom.run(
        frame,
        {targets.texture(ETarget::Light), targets.texture(ETarget::DiffuseGlow), targets.texture(ETarget::Depth)},
        {targets.target(ETarget::BloomBright), targets.target(ETarget::BloomBlurredVertically),
         targets.target(ETarget::Bloom)});
}

// Shadows come first: ambient occlusion and the depth copy wait until the geometry pass is drawn, and a light waits
// until the shadow target it samples is drawn, so each target is drawn while the passes before it are still being
// rasterised and no light waits for more than the last shadow. The lights without a shadow are binned into their
// cells while the rasteriser is still drawing all that.
void CDeferredRenderer::lightPasses(const SFrameContext& frame) {
    {
        const CProfiledPass profiled = profilePass("shadows");
        shadowBudget.beginFrame();
        shadowCubes.run(frame);
        shadowMaps.run(frame);
    }
    shadowBudget.endFrame();
    const bool tiled = pointLightShading == EPointLightShading::Tiles;
    if (tiled || frame.settings.displayMode == EDisplayMode::LightCount) {
        tiledLights.bin(frame, shadowCubes);
    }
    const CTexture* occlusion = occlusionImage(frame);
    const CFrameBuffer& lightBuffer = targets.buffer(ETarget::Light);
    ambientLight.run(frame, targets.geometryBuffer(), lightBuffer,
                     frame.settings.ambientOcclusion ? occlusion : nullptr);
    const CTexture& depth = targets.texture(ETarget::Depth);
    const CTexture& normalSpecular = targets.texture(ETarget::NormalSpecular);
    {
        const CProfiledPass profiled = profilePass("point lights");
        pointLights.run(frame, {depth, normalSpecular, shadowCubes, tiled}, lightBuffer);
    }
    if (tiled) {
        const CProfiledPass profiled = profilePass("tiled lights");
        tiledLights.run(frame, {depth, normalSpecular}, lightBuffer);
    }
    {
        const CProfiledPass profiled = profilePass("directional lights");
        directionalLights.run(frame, {depth, normalSpecular, shadowMaps}, lightBuffer);
    }
}

const CTexture& CDeferredRenderer::illuminate(const SFrameContext& frame, const CTexture* bloomed) {
    const CProfiledPass profiled = profilePass("illumination");
    return illumination.run(frame,
                            {targets.texture(ETarget::Light), targets.texture(ETarget::DiffuseGlow),
                             targets.texture(ETarget::Depth), bloomed},
                            targets.target(ETarget::Lit));
}

const CTexture& CDeferredRenderer::postProcess(const SFrameContext& frame, const CTexture& lit,
                                               const CTexture*& blurred) {
    // Without anti-aliasing the fog reads the lit image itself, which a copy would only repeat.
    const CTexture* image = &lit;
    if (frame.settings.fxaa) {
        image = &fxaa.run(frame, *image, targets.target(ETarget::AntiAliased));
    }
    image = &fog.run(frame, *image, targets.texture(ETarget::Depth), targets.target(ETarget::Fogged));
    blurred = nullptr;
    if (frame.settings.depthOfField) {
        blurred =
            &blur.run(frame, *image, {targets.target(ETarget::BlurredVertically), targets.target(ETarget::Blurred)});
    }
    return *image;
}

void CDeferredRenderer::display(const SFrameContext& frame, const CTexture& image, const CTexture* blurred) {
    windowBuffer.resize(frame.width, frame.height);
    windowBuffer.bind();
    CRenderState::apply(SPassState{});
    // The overlay tests depth; the colour of every pixel is written by the display pass, so the window's four
    // samples per pixel are cleared to the clear colour only when that pass cannot run.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!displayImage(frame, image, blurred)) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

bool CDeferredRenderer::displayImage(const SFrameContext& frame, const CTexture& image, const CTexture* blurred) {
    switch (frame.settings.displayMode) {
    case EDisplayMode::DiffuseGlow:
        return displayImagePass.run(frame, targets.texture(ETarget::DiffuseGlow), windowBuffer);
    case EDisplayMode::Depth:
        return visualizeDepth.run(frame, targets.texture(ETarget::Depth), windowBuffer);
    case EDisplayMode::NormalSpecular:
        return displayImagePass.run(frame, targets.texture(ETarget::NormalSpecular), windowBuffer);
    case EDisplayMode::Light:
        return lightDisplay.run(frame, targets.texture(ETarget::Light), windowBuffer);
    case EDisplayMode::Occlusion:
        return displayImagePass.run(frame, targets.texture(ETarget::OcclusionBlurred), windowBuffer);
    case EDisplayMode::LightCount:
        return lightCountDisplay.run(
            frame,
            {image, targets.texture(ETarget::Depth), tiledLights.getTiles(), tiledLights.getTileRanges(), shadowCubes},
            windowBuffer);
    default:
        break;
    }
    // Depth of field blends the sharp and the blurred image straight into the window: a blend and a copy would
    // cost two full-screen passes for the same pixels. Without its program the sharp image is still shown.
    if (blurred != nullptr &&
        depthOfField.run(frame, {image, *blurred, targets.texture(ETarget::Depth)}, windowBuffer)) {
        return true;
    }
    return displayImagePass.run(frame, image, windowBuffer);
}

void CDeferredRenderer::setCameraMatrices(ICamera& camera) {
    transform.setView(camera.getView());
    transform.setProjection(camera.getProjection());
    cameraMatrices.view = transform.getViewMatrix();
    cameraMatrices.projection = transform.getProjectionMatrix();
    cameraMatrices.viewProjection = transform.getViewProjectionMatrix();
    cameraMatrices.inverseViewProjection = transform.getInverseViewProjectionMatrix();
    cameraMatrices.position = camera.getPosition();
}
