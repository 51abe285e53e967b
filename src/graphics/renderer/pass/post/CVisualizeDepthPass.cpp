#include "graphics/renderer/pass/post/CVisualizeDepthPass.h"

#include "graphics/renderer/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/debug/visualize_depth_buffer_pass.ini";
const SPassNames kNames{"CDeferredRenderer::visualizeDepthPass",
                        "Shader program for depth visualization pass could not be retrieved.",
                        "Mesh object for depth visualization pass could not be retrieved."};
constexpr float kNearPlane = 0.01f;
constexpr float kFarPlane = 1000.0f;

} // namespace

CVisualizeDepthPass::CVisualizeDepthPass() : quad(kNames) {}

bool CVisualizeDepthPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initVisualizeDepthPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

bool CVisualizeDepthPass::run(const SFrameContext& frame, const CTexture& depth, const CFrameBuffer& target) {
    return quad.runFullScreen(frame, target, {{sc::kDepthTexture, &depth}}, [](CShaderProgram& program) {
        program.setUniform(sc::kCameraZNear, kNearPlane);
        program.setUniform(sc::kCameraZFar, kFarPlane);
    });
}
