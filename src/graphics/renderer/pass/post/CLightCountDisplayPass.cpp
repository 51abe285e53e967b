#include "graphics/renderer/pass/post/CLightCountDisplayPass.h"

#include "graphics/renderer/CLightTiles.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/core/CBufferTexture.h"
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

} // namespace

CLightCountDisplayPass::CLightCountDisplayPass() : quad(kNames) {}

bool CLightCountDisplayPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initLightCountDisplayPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

bool CLightCountDisplayPass::run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& target) {
    return quad.runFullScreen(frame, target, {{sc::kSceneTexture, &inputs.image}, {sc::kDepthTexture, &inputs.depth}},
                              [&](CShaderProgram& program) {
                                  inputs.tileRanges.setActive(kTileRangesUnit);
                                  program.setUniform(sc::kTileLights, static_cast<GLint>(kTileRangesUnit));
                                  program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
                                  CTiledLightPass::setCellUniforms(program, frame, inputs.tiles);
                              });
}
