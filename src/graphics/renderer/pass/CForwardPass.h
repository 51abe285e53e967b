#pragma once

#include "base/ResourceTypes.h"
#include "debug/CLogger.h"
#include "graphics/gl/SPassState.h"
#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/CObjectDrawer.h"
#include "graphics/renderer/frame/CViewCulling.h"

class CFrameBuffer;
class CMaterial;
class CShaderProgram;
class IResourceManager;
struct SFrameContext;

// Every object lit and shaded in one go, straight into the target, with the default program or the material's own.
class CForwardPass {
public:
    // The pass logs its frames at drawSite and the loading of its default program at initSite.
    CForwardPass(CObjectAdmission& admission, const SLogSite& drawSite, const SLogSite& initSite)
        : admission(admission), admissionPolicy{drawSite, true, false}, initSite(initSite) {}

    bool init(IResourceManager* resourceManager);
    void run(const SFrameContext& frame, const CFrameBuffer& target);
    const SObjectCounts& getObjectCounts() const { return culling.getCounts(); }

    // Depth-tested, back faces culled, cleared to grey: the whole state of the forward renderer.
    static const SPassState& state();

private:
    // The camera's matrices and exposure, for the default program once per frame and a material's own per object.
    static void setCamera(CShaderProgram& program, const SFrameContext& frame);
    // The material's own program, or the default one; null when the chosen one is missing.
    CShaderProgram* programFor(const CMaterial& material, CShaderProgram* defaultProgram) const;

    CObjectAdmission& admission;
    const CObjectAdmission::SPolicy admissionPolicy;
    const SLogSite initSite;
    CObjectDrawer drawer;
    CViewCulling culling;
    ResourceId defaultProgramId = kInvalidResourceId;
};
