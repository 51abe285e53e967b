/*
 * Keeps a one-point mesh and a composition program available through getters, while isOn and run
 * both return false so that nothing is drawn. The declaration lists no programs; init loads the
 * one it needs itself.
 */
#include "graphics/renderer/pass/CScreenQuadPass.h"

#include "debug/CLogger.h"
#include "graphics/resource/CMesh.h"
#include "resource/core/IResourceManager.h"

namespace {

const char* const kComposeProgramFile = "data/shader/compose_screenquad.ini";

SPassDeclaration declare() {
    SPassDeclaration pass;
    pass.sites = {LOG_SITE("CScreenQuadPass::run"), LOG_SITE("CScreenQuadPass::init")};
    return pass;
}

} // namespace

CScreenQuadPass::CScreenQuadPass()
    : AFramePass(declare()),
      mesh(std::make_unique<CMesh>(std::vector<float>{0.0f, 0.0f, 0.0f}, std::vector<std::uint32_t>{0},
                                   std::vector<float>{0.0f, 1.0f, 0.0f}, std::vector<float>{0.0f, 0.0f},
                                   EPrimitiveType::Point)) {}

// Defined here because the header only forward-declares CMesh, and unique_ptr needs the complete
// type to delete it.
CScreenQuadPass::~CScreenQuadPass() = default;

bool CScreenQuadPass::init(IResourceManager* resourceManager) {
    shaderProgramId = resourceManager->loadShader(kComposeProgramFile);
    if (shaderProgramId == kInvalidResourceId) {
        LOG_ERROR_AT(initSite(), "Failed to load screenquad shader %s.", kComposeProgramFile);
        return false;
    }
    return true;
}

// Start-up takes the same path as a later retry through init, so both report a failure alike.
bool CScreenQuadPass::initResources(IResourceManager* resourceManager) {
    return init(resourceManager);
}

bool CScreenQuadPass::isOn(const SRenderSettings&) const {
    return false;
}

bool CScreenQuadPass::run(const SFrameContext&) {
    return false;
}
