#pragma once

#include "base/ResourceTypes.h"
#include "graphics/renderer/pass/AFramePass.h"

#include <memory>

class CMesh;

// A one-point mesh and the composition program of the deferred renderer: started with the frame's passes, whose
// start fails without its program, and never on, so never drawn.
class CScreenQuadPass : public AFramePass {
public:
    // Builds the point mesh, so a GL context must be current.
    CScreenQuadPass();
    ~CScreenQuadPass() override;

    // Loads the composition program; may be called again to retry.
    bool init(IResourceManager* resourceManager);

    bool isOn(const SRenderSettings& settings) const override;
    bool run(const SFrameContext& frame) override;

    ResourceId getShaderProgramId() const { return shaderProgramId; }
    const CMesh* getMesh() const { return mesh.get(); }

private:
    bool initResources(IResourceManager* resourceManager) override;

    std::unique_ptr<CMesh> mesh;
    ResourceId shaderProgramId = kInvalidResourceId;
};
