#pragma once

#include "base/ResourceTypes.h"
#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/CObjectDrawer.h"
#include "graphics/renderer/frame/CViewCulling.h"

class CFrameBuffer;
class CRenderTargets;
class IResourceManager;
struct SFrameContext;

// The material colour, normal and depth of every object in view into the geometry buffer.
class CGeometryPass {
public:
    explicit CGeometryPass(CObjectAdmission& admission) : admission(admission) {}

    // Loads the program and makes the geometry buffer.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets);
    void run(const SFrameContext& frame, const CFrameBuffer& gBuffer);
    const SObjectCounts& getObjectCounts() const { return culling.getCounts(); }

private:
    CObjectAdmission& admission;
    CObjectDrawer drawer;
    CViewCulling culling;
    ResourceId programId = kInvalidResourceId;
};
