#include "graphics/renderer/pass/post/CFxaaPass.h"

#include "graphics/renderer/ShaderConstants.h"

namespace {

const char* const kProgramFile = "data/shader/post/fxaa_pass.ini";
const SPassNames kNames{"CDeferredRenderer::fxaaPass", "Shader program for fxaa pass could not be retrieved.",
                        "Mesh object for fxaa pass could not be retrieved."};

} // namespace

CFxaaPass::CFxaaPass() : quad(kNames) {}

bool CFxaaPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initFxaaPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

const CTexture& CFxaaPass::run(const SFrameContext& frame, const CTexture& image, const SRenderTarget& output) {
    quad.runFullScreen(frame, output.buffer, {{ShaderConstants::kSceneTexture, &image}}, [](CShaderProgram&) {});
    return output.image;
}
