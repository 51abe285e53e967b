#pragma once

#include "graphics/renderer/CObjectAdmission.h"
#include "graphics/renderer/CObjectDrawer.h"
#include "resource/core/ResourceTypes.h"

class CFrameBuffer;
class CRenderTargets;
class IResourceManager;
struct SFrameContext;

// Every object's material colour, normal and depth into the geometry buffer.
class CGeometryPass {
public:
    explicit CGeometryPass(CObjectAdmission& admission) : admission(admission) {}

    // Loads the program and makes the geometry buffer.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets);
    void run(const SFrameContext& frame, const CFrameBuffer& gBuffer);

private:
    CObjectAdmission& admission;
    CObjectDrawer drawer;
    ResourceId programId = kInvalidResourceId;
};
