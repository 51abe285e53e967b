/*
 * Counts lights per cell from two range buffers and draws the counts over the image. The ranges of
 * lights without a shadow are borrowed from the tiled light pass, which must have binned this
 * frame's lights before run is called. The lights with a shadow are binned and uploaded here at
 * the start of run. Both sets have to use the same cells, since the shader gets one set of cell
 * uniforms for the two.
 */
#include "graphics/renderer/pass/post/CLightCountDisplayPass.h"

#include "debug/CLogger.h"
#include "graphics/gl/CBufferTexture.h"
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/frame/ShownImage.h"
#include "graphics/renderer/pass/CTiledLightPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

enum ERead { kImage, kDepth };

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.name = "display";
    pass.sites = {LOG_SITE("CLightCountDisplayPass::run"), LOG_SITE("CLightCountDisplayPass::init")};
    pass.programs = {{"data/shader/display_light_count.ini", "light count display pass"}};
    pass.reads = {"image", "depth"};
    pass.writes = {CRenderTargets::kWindow};
    pass.switchedOn = [](const SRenderSettings& settings) { return shownImage(settings) == EShownImage::LightCount; };
    return pass;
}

// After the image and the depth.
constexpr GLuint kTileRangesUnit = 2;
// Must differ from the units of the image, the depth and the other ranges, or one texture would
// replace another.
constexpr GLuint kShadowedRangesUnit = 3;

} // namespace

// Keeps references only, so the tiled light pass and the shadow pass must outlive this one.
CLightCountDisplayPass::CLightCountDisplayPass(const CTiledLightPass& tiledLights, const AShadowPass& shadows)
    : AFramePass(declare()), tiledLights(tiledLights), shadows(shadows) {}

bool CLightCountDisplayPass::initResources(IResourceManager*) {
    // A texel holds two 32-bit unsigned numbers, which is one cell's range.
    shadowedRanges = std::make_unique<CBufferTexture>(GL_RG32UI);
    if (!shadowedRanges->isValid()) {
        LOG_ERROR_AT(initSite(), "Failed to create the cell buffer of the light count display pass.");
        return false;
    }
    // Limits the lists to what a buffer texture can hold, and is set before the first build in
    // run.
    shadowedTiles.setMaxEntries(CBufferTexture::maxTexels());
    return true;
}

void CLightCountDisplayPass::binShadowedLights(const SFrameContext& frame) {
    // True picks the lights with a shadow, the ones the tiled light pass leaves out, so no light
    // is counted twice.
    CTiledLightPass::selectLights(frame, shadows, true, shadowed);
    shadowedTiles.build(shadowed, frame.camera.view, frame.camera.projection, frame.width, frame.height);
    const std::vector<std::uint32_t>& ranges = shadowedTiles.getTileRanges();
    // The size is in bytes: 1000 cells have 2000 numbers, which make 8000 bytes.
    shadowedRanges->upload(ranges.data(), ranges.size() * sizeof(std::uint32_t));
}

bool CLightCountDisplayPass::run(const SFrameContext& frame) {
    // Comes before the draw, which reads the ranges uploaded here.
    binShadowedLights(frame);
    return program(0).runFullScreen(
        frame, io().target(0), {{sc::kSceneTexture, &io().read(kImage)}, {sc::kDepthTexture, &io().read(kDepth)}},
        [&](CShaderProgram& program) {
            // The range buffers are bound by hand, and each sampler uniform is given the number of
            // the unit its buffer was bound to.
            tiledLights.getTileRanges().setActive(kTileRangesUnit);
            program.setUniform(sc::kTileLights, static_cast<GLint>(kTileRangesUnit));
            shadowedRanges->setActive(kShadowedRangesUnit);
            program.setUniform(sc::kShadowedTileLights, static_cast<GLint>(kShadowedRangesUnit));
            program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
            // The cells are described by the tiled light pass's tiles, yet they also fit
            // shadowedTiles as long as both are built for the same camera and window size.
            CTiledLightPass::setCellUniforms(program, frame, tiledLights.getTiles());
        });
}
