/*
 * Combines the light buffer, material colour, depth and bloom into the lit image with one
 * full-screen draw. The pass makes that image itself and hands it on as the start of
 * post-processing. CPassProgram does the lookup, binding and drawing, while run supplies the
 * textures and the two uniforms of its own.
 */
#include "graphics/renderer/pass/CIlluminationPass.h"

#include "camera/SRenderSettings.h"
#include "graphics/renderer/frame/ShaderConstants.h"
#include "graphics/renderer/pass/post/CBloomPass.h"
#include "graphics/resource/CShaderProgram.h"

namespace sc = ShaderConstants;

namespace {

// The values are positions in pass.reads: kDepth is 2 because "depth" is the third name. A name
// added or moved there needs the same change here.
enum ERead { kLight, kDiffuseGlow, kDepth, kBloom };
enum EWrite { kLit };

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.name = "illumination";
    pass.sites = sites;
    pass.programs = {{"data/shader/deferred/illumination_pass.ini", "illumination pass"}};
    // FXAA blends along edges with taps between texels.
    pass.creates = {{"Illumination buffer",
                     {{"lit", GL_RGB, GL_LINEAR}},
                     {nullptr, GL_NONE},
                     GL_NONE,
                     "Failed to initialize illumination pass texture."}};
    pass.reads = {"light", "diffuseGlow", "depth", "bloom"};
    pass.writes = {"lit"};
    // The start of the post-processing chain.
    pass.handsOnAs = "image";
    return pass;
}

} // namespace

CIlluminationPass::CIlluminationPass(const SPassSites& sites) : AFramePass(declare(sites)) {}

bool CIlluminationPass::run(const SFrameContext& frame) {
    const bool bloomed = frame.settings.bloom;
    // Without bloom its sampler still needs a texture; the program does not read it then.
    const CTexture& bloom = bloomed ? io().read(kBloom) : io().read(kLight);
    // The callback runs inside this call, after the program is made current and before the quad is
    // drawn, so capturing locals by reference is sound. With bloom off, the strength of 0 goes
    // with the light texture standing in for the bloom one.
    return program(0).runFullScreen(frame, io().target(kLit),
                                    {{sc::kLightTexture, &io().read(kLight)},
                                     {sc::kDiffuseGlowTexture, &io().read(kDiffuseGlow)},
                                     {sc::kDepthTexture, &io().read(kDepth)},
                                     {sc::kBloomTexture, &bloom}},
                                    [&](CShaderProgram& program) {
                                        program.setUniform(sc::kExposure, frame.settings.exposure);
                                        program.setUniform(sc::kBloomStrength, bloomed ? CBloomPass::kStrength : 0.0f);
                                    });
}
