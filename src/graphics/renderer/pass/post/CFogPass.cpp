#include "graphics/renderer/pass/post/CFogPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/post/FocusDistances.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/post/fog_pass.ini";
const SPassNames kNames{"CDeferredRenderer::fogPass", "Shader program for fog pass could not be retrieved.",
                        "Mesh object for fog pass could not be retrieved."};

} // namespace

CFogPass::CFogPass() : quad(kNames) {}

bool CFogPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initFogPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

const CTexture& CFogPass::run(const SFrameContext& frame, const CTexture& image, const CTexture& depth,
                              const SRenderTarget& output) {
    const EFogType fog = frame.settings.fogType;
    const int fogType = fog >= EFogType::None && fog <= kLastFogType ? static_cast<int>(fog) : 0;
    quad.runFullScreen(frame, output.buffer, {{sc::kSceneTexture, &image}, {sc::kDepthTexture, &depth}},
                       [&](CShaderProgram& program) {
                           program.setUniform(sc::kFogType, fogType);
                           // Fog grows with the distance from the camera, found through the camera's projection.
                           program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
                           program.setUniform(sc::kCameraPosition, frame.camera.position);
                           setFocusDistances(program, frame.settings);
                       });
    return output.image;
}
