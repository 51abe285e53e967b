/*
 * Draws the image with fog into "fogged" and hands that on as "image", so that later readers of
 * "image" get the fogged one. The same draw computes the blur amount for depth of field, which is
 * why the focus distances are set here too. With no switch declared, the blur passes can count on
 * that alpha whatever the fog type is.
 */
#include "graphics/renderer/pass/post/CFogPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/pass/post/FocusDistances.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

enum ERead { kImage, kDepth };
enum EWrite { kFogged };

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "post-processing";
    pass.sites = sites;
    pass.programs = {{"data/shader/post/fog_pass.ini", "fog pass"}};
    // Alpha carries depth of field's blur amount.
    pass.creates = {{"Post process buffer 1",
                     {{"fogged", GL_RGBA}},
                     {nullptr, GL_NONE},
                     GL_NONE,
                     "Failed to initialize post process pass texture 1."}};
    pass.reads = {"image", "depth"};
    pass.writes = {"fogged"};
    // Input and output have different names because the pass cannot sample the texture it is
    // drawing into.
    pass.handsOnAs = "image";
    return pass;
}

} // namespace

CFogPass::CFogPass(const SPassSites& sites) : AFramePass(declare(sites)) {}

bool CFogPass::run(const SFrameContext& frame) {
    const EFogType fog = frame.settings.fogType;
    // Settings may hold a number outside the enum, and such a value is sent as 0: one step past
    // kLastFogType gives 0, while kLastFogType itself goes through.
    const int fogType = fog >= EFogType::None && fog <= kLastFogType ? static_cast<int>(fog) : 0;
    return program(0).runFullScreen(
        frame, io().target(kFogged), {{sc::kSceneTexture, &io().read(kImage)}, {sc::kDepthTexture, &io().read(kDepth)}},
        [&](CShaderProgram& program) {
            program.setUniform(sc::kFogType, fogType);
            // Fog grows with the distance from the camera, found through the camera's projection.
            program.setUniform(sc::kInverseViewProjection, frame.camera.inverseViewProjection);
            program.setUniform(sc::kCameraPosition, frame.camera.position);
            // Needed for the alpha channel, not for the fog.
            setFocusDistances(program, frame.settings);
        });
}
