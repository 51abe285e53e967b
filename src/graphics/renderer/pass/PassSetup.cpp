/*
 * Turns failures while a pass is set up or drawn into a log line and a bool, so that a caller can
 * stop with a plain return. The two loaders hand the resource id back through a reference, and the
 * other two helpers report what OpenGL says about a render target and about earlier calls.
 */
#include "graphics/renderer/pass/PassSetup.h"

#include "debug/CLogger.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/resource/GLError.h"
#include "resource/core/IResourceManager.h"

#include <string>

namespace {

const char* const kScreenQuadMeshFile = "data/mesh/screen_quad.obj";

} // namespace

namespace PassSetup {

// On failure programId holds kInvalidResourceId, since it is overwritten before the check.
bool loadProgram(IResourceManager* resourceManager, const char* file, const char* function, ResourceId& programId) {
    programId = resourceManager->loadShader(file);
    if (programId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to initialize the shader from file %s.", file);
        return false;
    }
    return true;
}

bool loadScreenQuad(IResourceManager* resourceManager, const char* function, ResourceId& meshId) {
    meshId = resourceManager->loadMesh(kScreenQuadMeshFile);
    if (meshId == kInvalidResourceId) {
        LOG_ERROR(function, "Failed to load screen quad mesh %s.", kScreenQuadMeshFile);
        return false;
    }
    return true;
}

bool requireComplete(const CFrameBuffer& target, const char* name, const char* function) {
    // Status and completeness are both read before the unbind, and the text is kept for the error
    // line after it.
    const std::string status = target.getStatus();
    LOG_INFO(function, "%s state: %s.", name, status.c_str());
    const bool complete = target.isComplete();
    CFrameBuffer::unbind();
    if (!complete) {
        LOG_ERROR(function, "Render target %s is incomplete: %s.", name, status.c_str());
    }
    return complete;
}

// True means an error here, the opposite sense of the loaders.
bool reportGLError(const char* function) {
    std::string error;
    if (!checkGLError(error)) {
        return false;
    }
    LOG_ERROR(function, "GL Error: %s", error.c_str());
    return true;
}

} // namespace PassSetup
