#include "graphics/renderer/pass/CAmbientOcclusionPass.h"

#include "graphics/renderer/ShaderConstants.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

const char* const kOcclusionProgramFile = "data/shader/deferred/ambient_occlusion_pass.ini";
const char* const kBlurProgramFile = "data/shader/deferred/ambient_occlusion_blur.ini";
const SPassNames kOcclusionNames{"CAmbientOcclusionPass::run",
                                 "Shader program for ambient occlusion pass could not be retrieved.",
                                 "Mesh object for ambient occlusion pass could not be retrieved."};
const SPassNames kBlurNames{"CAmbientOcclusionPass::run",
                            "Shader program for ambient occlusion blur could not be retrieved.",
                            "Mesh object for ambient occlusion blur could not be retrieved."};

} // namespace

CAmbientOcclusionPass::CAmbientOcclusionPass() : occlusion(kOcclusionNames), blur(kBlurNames) {}

bool CAmbientOcclusionPass::init(IResourceManager* resourceManager, CRenderTargets& targets) {
    const char* function = "CAmbientOcclusionPass::init";
    return occlusion.loadFullScreen(resourceManager, kOcclusionProgramFile, function) &&
           blur.loadFullScreen(resourceManager, kBlurProgramFile, function) && targets.initOcclusionImages(function);
}

const CTexture& CAmbientOcclusionPass::run(const SFrameContext& frame, const SInputs& inputs, const SOutputs& outputs) {
    occlusion.drawFullScreen(frame, outputs.raw.buffer,
                             {{sc::kDepthTexture, &inputs.depth}, {sc::kNormalSpecularTexture, &inputs.normalSpecular}},
                             [&](CShaderProgram& program) {
                                 program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
                                 program.setUniform(sc::kViewProjection, frame.camera.viewProjection);
                                 program.setUniform(sc::kProjection, frame.camera.projection);
                             });
    blur.drawFullScreen(frame, outputs.blurred.buffer, {{sc::kSceneTexture, &outputs.raw.image}},
                        [](CShaderProgram&) {});
    // One check for the pass, under the name its steps share.
    blur.reportGLError();
    return outputs.blurred.image;
}
