#pragma once

#include "graphics/renderer/IRenderer.h"
#include "resource/core/ResourceTypes.h"

#include <glm/glm.hpp>

#include <cstdint>

class CMaterial;
class CMesh;
class CTransformCache;
class CShaderProgram;
class IGraphicsResourceManager;
class IPassProfiler;

// Base of the renderers: the one drawing primitive that all their passes share.
class ARenderer : public IRenderer {
public:
    // Draws the whole mesh with the program that is current; binds no program itself. A null mesh or one whose
    // set-up failed (no vertex array) is logged and not drawn.
    void drawMesh(const CMesh* mesh) const;

    // Measurement hook for the benchmark; null (the default) measures nothing.
    void setPassProfiler(IPassProfiler* profiler) { passProfiler = profiler; }

protected:
    // Reads one scene object into its mesh and material ids and places it in the transform cache; false when the
    // scene has no object under the index.
    static bool placeSceneObject(const IScene& scene, std::int64_t index, CTransformCache& transforms, ResourceId& mesh,
                                 ResourceId& material);

    // Sets "translation", "rotation", "scale" and "model" (their product) of the object being drawn.
    static void setObjectPlacement(CShaderProgram& program, const glm::mat4& translation, const glm::mat4& rotation,
                                   const glm::mat4& scale);

    // Marks one pass of a frame for the profiler, from construction to destruction.
    class CProfiledPass {
    public:
        CProfiledPass(IPassProfiler* profiler, const char* name);
        ~CProfiledPass();
        CProfiledPass(const CProfiledPass&) = delete;
        CProfiledPass& operator=(const CProfiledPass&) = delete;

    private:
        IPassProfiler* profiler;
    };

    CProfiledPass profilePass(const char* name) const { return CProfiledPass(passProfiler, name); }

private:
    IPassProfiler* passProfiler = nullptr;
};
