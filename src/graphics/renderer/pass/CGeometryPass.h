#pragma once

#include "graphics/renderer/frame/CObjectAdmission.h"
#include "graphics/renderer/frame/CObjectDrawer.h"
#include "graphics/renderer/frame/CViewCulling.h"
#include "graphics/renderer/pass/AFramePass.h"

// The material colour, normal and depth of every object in view into the geometry buffer, which it makes.
class CGeometryPass : public AFramePass {
public:
    // The light buffer copies this depth, which needs the same format.
    static constexpr GLenum kDepthFormat = GL_DEPTH_COMPONENT24;

    CGeometryPass(const SPassSites& sites, CObjectAdmission& admission);

    bool run(const SFrameContext& frame) override;
    const SObjectCounts& getObjectCounts() const { return culling.getCounts(); }

private:
    CObjectAdmission& admission;
    const CObjectAdmission::SPolicy admissionPolicy;
    CObjectDrawer drawer;
    CViewCulling culling;
};
