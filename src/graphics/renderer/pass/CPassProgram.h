#pragma once

#include "base/ResourceTypes.h"
#include "graphics/gl/SPassState.h"
#include "graphics/renderer/SPassNames.h"
#include "graphics/renderer/frame/SFrameContext.h"

#include <initializer_list>

class CFrameBuffer;
class CMesh;
class CShaderProgram;
class CTexture;
class IGraphicsResourceManager;
class IResourceManager;

// A texture read by a pass; inputs go to texture units 0, 1, 2 in the order given.
struct STextureInput {
    const char* sampler;
    const CTexture* texture;
};
using TextureInputs = std::initializer_list<STextureInput>;

// The program and mesh of a pass that draws one mesh per step (a screen quad, a light volume): loaded at init,
// looked up by id in every frame (live reloading may rebuild them), and drawn into a target with its inputs.
class CPassProgram {
public:
    explicit CPassProgram(const SPassNames& names) : names(names) {}

    bool loadProgram(IResourceManager* resourceManager, const char* file, const char* function);
    bool loadScreenQuad(IResourceManager* resourceManager, const char* function);
    // The program and the screen quad, for a full-screen step.
    bool loadFullScreen(IResourceManager* resourceManager, const char* file, const char* function) {
        return loadProgram(resourceManager, file, function) && loadScreenQuad(resourceManager, function);
    }
    // Any other mesh; false, with nothing logged, when it does not load.
    bool loadMesh(IResourceManager* resourceManager, const char* file);
    // Shares the mesh of a pass that loaded it already.
    void useMeshOf(const CPassProgram& other) { meshId = other.meshId; }

    // Looks up the program and mesh for this frame, logging the pass's message for whichever is missing.
    bool find(IGraphicsResourceManager& resources);
    // After find: binds the target (and with it its viewport), applies the state, makes the program current,
    // binds the inputs to units 0 onwards and sets the screen size.
    CShaderProgram& begin(const SFrameContext& frame, const SPassState& state, const CFrameBuffer& target,
                          TextureInputs inputs) const;
    void drawMesh() const;
    // Checks for a GL error once, under the pass's name.
    void reportGLError() const;

    // One full-screen step: lookup and drawing with the pass's own uniforms. A step that cannot run leaves its
    // target as it was and returns false.
    template <typename SetUniforms>
    bool drawFullScreen(const SFrameContext& frame, const CFrameBuffer& target, TextureInputs inputs,
                        SetUniforms&& setUniforms) {
        if (!find(frame.resources)) {
            return false;
        }
        setUniforms(begin(frame, SPassState{}, target, inputs));
        drawMesh();
        return true;
    }

    // A whole full-screen pass of one step: the step and one error check.
    template <typename SetUniforms>
    bool runFullScreen(const SFrameContext& frame, const CFrameBuffer& target, TextureInputs inputs,
                       SetUniforms&& setUniforms) {
        if (!drawFullScreen(frame, target, inputs, setUniforms)) {
            return false;
        }
        reportGLError();
        return true;
    }

    const SPassNames& getNames() const { return names; }

private:
    SPassNames names;
    ResourceId programId = kInvalidResourceId;
    ResourceId meshId = kInvalidResourceId;
    CShaderProgram* program = nullptr;
    CMesh* mesh = nullptr;
};
