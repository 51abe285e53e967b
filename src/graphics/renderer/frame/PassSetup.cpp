/*
 * Wraps loading, target checks and GL error checks so that a failure is logged at the caller's
 * site and returned as a bool. The loaders write the id to the out parameter even on failure, when
 * it holds kInvalidResourceId.
 */
#include "graphics/renderer/frame/PassSetup.h"

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/GLError.h"
#include "resource/core/IResourceManager.h"

#include <string>

namespace PassSetup {

bool loadProgram(IResourceManager* resourceManager, const char* file, const SLogSite& site, ResourceId& programId) {
    programId = resourceManager->loadShader(file);
    if (programId == kInvalidResourceId) {
        LOG_ERROR_AT(site, "Failed to initialize the shader from file %s.", file);
        return false;
    }
    return true;
}

bool loadMesh(IResourceManager* resourceManager, const char* file, const char* what, const SLogSite& site,
              ResourceId& meshId) {
    meshId = resourceManager->loadMesh(file);
    if (meshId == kInvalidResourceId) {
        LOG_ERROR_AT(site, "Failed to load %s mesh %s.", what, file);
        return false;
    }
    return true;
}

// The status text is taken once, for both log lines. The unbind stands before the branch, so it
// happens for complete and incomplete targets alike.
bool requireComplete(const CFrameBuffer& target, const char* name, const SLogSite& site) {
    const std::string status = target.getStatus();
    LOG_INFO_AT(site, "%s state: %s.", name, status.c_str());
    const bool complete = target.isComplete();
    CFrameBuffer::unbind();
    if (!complete) {
        LOG_ERROR_AT(site, "Render target %s is incomplete: %s.", name, status.c_str());
    }
    return complete;
}

// The sense is the reverse of the functions above: true means that something went wrong.
bool reportGLError(const SLogSite& site) {
    std::string error;
    if (!checkGLError(error)) {
        return false;
    }
    LOG_ERROR_AT(site, "GL Error: %s", error.c_str());
    return true;
}

} // namespace PassSetup
