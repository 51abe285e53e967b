#include "graphics/renderer/pass/post/CDisplayPass.h"

#include "graphics/renderer/ShaderConstants.h"

namespace {

const char* const kProgramFile = "data/shader/display_pass.ini";
const SPassNames kNames{"CDeferredRenderer::passthroughPass", "Shader program for display pass could not be retrieved.",
                        "Mesh object for illumination pass could not be retrieved."};

} // namespace

CDisplayPass::CDisplayPass() : quad(kNames) {}

bool CDisplayPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initDisplayPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

bool CDisplayPass::run(const SFrameContext& frame, const CTexture& image, const CFrameBuffer& target) {
    return quad.runFullScreen(frame, target, {{ShaderConstants::kSceneTexture, &image}}, [](CShaderProgram&) {});
}
