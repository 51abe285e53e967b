#pragma once

#include "base/ResourceTypes.h"
#include "debug/CLogger.h"

class CFrameBuffer;
class IResourceManager;

// Steps that the start and the frames of every pass share, each logging at the site it is given.
namespace PassSetup {

// Loads a shader-program file; false (after an Error line) when it does not load.
bool loadProgram(IResourceManager* resourceManager, const char* file, const SLogSite& site, ResourceId& programId);
// Loads a mesh file; false (after an Error line naming what the mesh is for) when it does not load.
bool loadMesh(IResourceManager* resourceManager, const char* file, const char* what, const SLogSite& site,
              ResourceId& meshId);
// Logs the target's state; an incomplete target is logged as an Error, naming the target, and gives false.
bool requireComplete(const CFrameBuffer& target, const char* name, const SLogSite& site);
// Logs a pending GL error, if any; true when there was one.
bool reportGLError(const SLogSite& site);

} // namespace PassSetup
