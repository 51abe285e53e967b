#pragma once

#include "base/ResourceTypes.h"
#include "graphics/gl/SPassState.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/pass/SPassDeclaration.h"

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

// A declared program of a pass and the mesh it draws (a screen quad, a light volume, or none for the scene's
// objects): loaded at start-up, looked up by id in every frame (live reloading may rebuild them), and drawn into a
// target with its inputs.
class CPassProgram {
public:
    CPassProgram(const SProgramDeclaration& declaration, const SLogSite& site) : declaration(declaration), site(site) {}

    // Loads the program and its mesh; false (after an Error line at site) when one does not load.
    bool load(IResourceManager* resourceManager, const SLogSite& initSite);

    // Looks up the program and mesh for this frame, logging the pass's message for whichever is missing.
    bool find(IGraphicsResourceManager& resources);
    // After find.
    CShaderProgram& getProgram() const { return *program; }
    // After find: binds the target (and with it its viewport), applies the state, makes the program current,
    // binds the inputs to units 0 onwards and sets the screen size.
    CShaderProgram& begin(const SFrameContext& frame, const SPassState& state, const CFrameBuffer& target,
                          TextureInputs inputs) const;
    void drawMesh() const;
    // Checks for a GL error once, at the pass's site.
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

private:
    SProgramDeclaration declaration;
    SLogSite site;
    ResourceId programId = kInvalidResourceId;
    ResourceId meshId = kInvalidResourceId;
    CShaderProgram* program = nullptr;
    CMesh* mesh = nullptr;
};
