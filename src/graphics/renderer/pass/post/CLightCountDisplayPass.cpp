#include "graphics/renderer/pass/post/CLightCountDisplayPass.h"

#include "debug/CLogger.h"
#include "graphics/gl/CBufferTexture.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/CTiledLightPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/display_light_count.ini";
const SPassNames kNames{"CDeferredRenderer::lightCountDisplayPass",
                        "Shader program for light count display pass could not be retrieved.",
                        "Mesh object for light count display pass could not be retrieved."};

// After the image and the depth.
constexpr GLuint kTileRangesUnit = 2;
constexpr GLuint kShadowedRangesUnit = 3;

} // namespace

CLightCountDisplayPass::CLightCountDisplayPass() : quad(kNames) {}

bool CLightCountDisplayPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initLightCountDisplayPass";
    if (!quad.loadFullScreen(resourceManager, kProgramFile, function)) {
        return false;
    }
    shadowedRanges = std::make_unique<CBufferTexture>(GL_RG32UI);
    if (!shadowedRanges->isValid()) {
        LOG_ERROR(function, "Failed to create the cell buffer of the light count display pass.");
        return false;
    }
    shadowedTiles.setMaxEntries(CBufferTexture::maxTexels());
    return true;
}

void CLightCountDisplayPass::binShadowedLights(const SFrameContext& frame, const AShadowPass& shadows) {
    CTiledLightPass::selectLights(frame, shadows, true, shadowed);
    shadowedTiles.build(shadowed, frame.camera.view, frame.camera.projection, frame.width, frame.height);
    const std::vector<std::uint32_t>& ranges = shadowedTiles.getTileRanges();
    shadowedRanges->upload(ranges.data(), ranges.size() * sizeof(std::uint32_t));
}

bool CLightCountDisplayPass::run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& target) {
    binShadowedLights(frame, inputs.shadows);
    return quad.runFullScreen(frame, target, {{sc::kSceneTexture, &inputs.image}, {sc::kDepthTexture, &inputs.depth}},
                              [&](CShaderProgram& program) {
                                  inputs.tileRanges.setActive(kTileRangesUnit);
                                  program.setUniform(sc::kTileLights, static_cast<GLint>(kTileRangesUnit));
                                  shadowedRanges->setActive(kShadowedRangesUnit);
                                  program.setUniform(sc::kShadowedTileLights, static_cast<GLint>(kShadowedRangesUnit));
                                  program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
                                  CTiledLightPass::setCellUniforms(program, frame, inputs.tiles);
                              });
}
