#include "graphics/renderer/pass/CScreenQuadPass.h"

#include "debug/CLogger.h"
#include "graphics/resource/CMesh.h"
#include "resource/core/IResourceManager.h"

namespace {
const char* const kComposeProgramFile = "data/shader/compose_screenquad.ini";
}

CScreenQuadPass::CScreenQuadPass()
    : mesh(std::make_unique<CMesh>(std::vector<float>{0.0f, 0.0f, 0.0f}, std::vector<std::uint32_t>{0},
                                   std::vector<float>{0.0f, 1.0f, 0.0f}, std::vector<float>{0.0f, 0.0f},
                                   EPrimitiveType::Point)) {}

CScreenQuadPass::~CScreenQuadPass() = default;

bool CScreenQuadPass::init(IResourceManager* resourceManager) {
    shaderProgramId = resourceManager->loadShader(kComposeProgramFile);
    if (shaderProgramId == kInvalidResourceId) {
        LOG_ERROR("CScreenQuadPass::init", "Failed to load screenquad shader %s.", kComposeProgramFile);
        return false;
    }
    return true;
}
