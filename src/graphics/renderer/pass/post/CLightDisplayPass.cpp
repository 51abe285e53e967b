#include "graphics/renderer/pass/post/CLightDisplayPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/resource/CShaderProgram.h"

namespace {

const char* const kProgramFile = "data/shader/display_light_pass.ini";
const SPassNames kNames{"CDeferredRenderer::lightDisplayPass",
                        "Shader program for light display pass could not be retrieved.",
                        "Mesh object for light display pass could not be retrieved."};

} // namespace

CLightDisplayPass::CLightDisplayPass() : quad(kNames) {}

bool CLightDisplayPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initLightDisplayPass";
    return quad.loadProgram(resourceManager, kProgramFile, function) && quad.loadScreenQuad(resourceManager, function);
}

bool CLightDisplayPass::run(const SFrameContext& frame, const CTexture& light, const CFrameBuffer& target) {
    return quad.runFullScreen(
        frame, target, {{ShaderConstants::kSceneTexture, &light}},
        [&frame](CShaderProgram& program) { program.setUniform(ShaderConstants::kExposure, frame.settings.exposure); });
}
