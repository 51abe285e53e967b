/*
 * Computes ambient occlusion in two full-screen steps: the first turns the depth and normal images
 * into a raw occlusion image, the second blurs that into the image other passes read. Both
 * programs and both targets come from the declaration, which also decides in which frames the pass
 * is on.
 */
#include "graphics/renderer/pass/CAmbientOcclusionPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/frame/ShownImage.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

// Each enum indexes the list of the same kind in declare, so a reordered list needs its enum
// reordered too.
enum EProgram { kOcclusion, kBlur };
enum ERead { kDepth, kNormalSpecular };
enum EWrite { kRaw, kBlurred };

// With a reduction of 2, a 1280 x 720 window gives occlusion images of 640 x 360.
SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.name = "ambient occlusion";
    pass.sites = {LOG_SITE("CAmbientOcclusionPass::run"), LOG_SITE("CAmbientOcclusionPass::init")};
    pass.programs = {{"data/shader/deferred/ambient_occlusion_pass.ini", "ambient occlusion pass"},
                     {"data/shader/deferred/ambient_occlusion_blur.ini", "ambient occlusion blur"}};
    // Half size; the raw image is read between texels by its blur, the blurred one when it is scaled up.
    pass.creates = {{"Occlusion buffer",
                     {{"occlusion", GL_R8, GL_LINEAR, 2, true}},
                     {nullptr, GL_NONE},
                     GL_NONE,
                     "Failed to create the texture of Occlusion buffer."},
                    {"Blurred occlusion buffer",
                     {{"occlusionBlurred", GL_R8, GL_LINEAR, 2, true}},
                     {nullptr, GL_NONE},
                     GL_NONE,
                     "Failed to create the texture of Blurred occlusion buffer."}};
    pass.reads = {"depth", "normalSpecular"};
    pass.writes = {"occlusion", "occlusionBlurred"};
    // Shown on its own, it is drawn whether or not it darkens the ambient light.
    pass.switchedOn = [](const SRenderSettings& settings) {
        // With ambientOcclusion off and the display mode on Occlusion this is still true; the
        // ambient light pass tests the setting itself, so the lighting stays undarkened.
        return settings.ambientOcclusion || shownImage(settings) == EShownImage::Occlusion;
    };
    return pass;
}

} // namespace

CAmbientOcclusionPass::CAmbientOcclusionPass() : AFramePass(declare()) {}

bool CAmbientOcclusionPass::run(const SFrameContext& frame) {
    program(kOcclusion)
        .drawFullScreen(
            frame, io().target(kRaw),
            {{sc::kDepthTexture, &io().read(kDepth)}, {sc::kNormalSpecularTexture, &io().read(kNormalSpecular)}},
            [&](CShaderProgram& program) {
                program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
                program.setUniform(sc::kViewProjection, frame.camera.viewProjection);
                program.setUniform(sc::kProjection, frame.camera.projection);
            });
    // Reads the raw image through written, as it is this pass's own output and not a declared
    // read; the first step must therefore be drawn before this one.
    const bool drawn = program(kBlur).drawFullScreen(
        frame, io().target(kBlurred), {{sc::kSceneTexture, &io().written(kRaw)}}, [](CShaderProgram&) {});
    // One check for the pass, under the name its steps share.
    reportGLError();
    return drawn;
}
