#include "graphics/renderer/pass/post/CDepthOfFieldPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/ShaderConstants.h"
#include "graphics/renderer/pass/post/CBlurPass.h"
#include "graphics/renderer/pass/post/FocusDistances.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kProgramFile = "data/shader/post/depth_of_field_pass.ini";
const SPassNames kNames{"CDeferredRenderer::depthOfFieldPass",
                        "Shader program for depth-of-field pass could not be retrieved.",
                        "Mesh object for depth-of-field pass could not be retrieved."};

} // namespace

CDepthOfFieldPass::CDepthOfFieldPass() : quad(kNames) {}

bool CDepthOfFieldPass::init(IResourceManager* resourceManager) {
    const char* function = "CDeferredRenderer::initDepthOfFieldPass";
    return quad.loadFullScreen(resourceManager, kProgramFile, function);
}

bool CDepthOfFieldPass::run(const SFrameContext& frame, const SInputs& inputs, const CFrameBuffer& target) {
    return quad.runFullScreen(
        frame, target,
        {{sc::kSceneTexture, &inputs.sharp}, {sc::kBlurTexture, &inputs.blurred}, {sc::kDepthTexture, &inputs.depth}},
        [&](CShaderProgram& program) {
            setFocusDistances(program, frame.settings);
            program.setUniform(sc::kBlurRegion, CBlurPass::region(frame));
            program.setUniform(sc::kCameraPosition, frame.camera.position);
            program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
        });
}
