#pragma once

#include "base/ResourceTypes.h"

#include <memory>

class CMesh;
class IResourceManager;

// A one-point mesh and the composition program of the deferred renderer; initialised with it, drawn by no pass.
class CScreenQuadPass {
public:
    // Builds the point mesh, so a GL context must be current.
    CScreenQuadPass();
    ~CScreenQuadPass();
    CScreenQuadPass(const CScreenQuadPass&) = delete;
    CScreenQuadPass& operator=(const CScreenQuadPass&) = delete;

    // Loads the composition program; may be called again to retry.
    bool init(IResourceManager* resourceManager);

    ResourceId getShaderProgramId() const { return shaderProgramId; }
    const CMesh* getMesh() const { return mesh.get(); }

private:
    std::unique_ptr<CMesh> mesh;
    ResourceId shaderProgramId = kInvalidResourceId;
};
