#pragma once

#include "base/ResourceTypes.h"

class CFrameBuffer;
class IResourceManager;

// Steps that every pass's init and run share, each logging under the function it is given.
namespace PassSetup {

// Loads a shader-program file; false (after an Error line) when it does not load.
bool loadProgram(IResourceManager* resourceManager, const char* file, const char* function, ResourceId& programId);
// Loads "data/mesh/screen_quad.obj"; false (after an Error line) when it does not load.
bool loadScreenQuad(IResourceManager* resourceManager, const char* function, ResourceId& meshId);
// Logs the target's state; an incomplete target is logged as an Error, naming the target, and gives false.
bool requireComplete(const CFrameBuffer& target, const char* name, const char* function);
// Logs a pending GL error, if any; true when there was one.
bool reportGLError(const char* function);

} // namespace PassSetup
