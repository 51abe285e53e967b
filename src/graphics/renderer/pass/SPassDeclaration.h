#pragma once

#include "debug/CLogger.h"
#include "graphics/renderer/frame/STargetDeclaration.h"

#include <vector>

struct SRenderSettings;

// A program a pass draws with and the mesh it draws, and what the pass's messages call them.
struct SProgramDeclaration {
    static constexpr const char* kScreenQuad = "data/mesh/screen_quad.obj";

    const char* file;
    // "Shader program for <what> could not be retrieved."
    const char* what;
    // The mesh of each draw; null for a pass that draws the scene's objects.
    const char* meshFile = kScreenQuad;
    // "Failed to load <meshName> mesh <meshFile>."
    const char* meshName = "screen quad";
    // "Mesh object for <meshUser> could not be retrieved."; what, when null.
    const char* meshUser = nullptr;
};

// Where a pass's lines are logged: those of its frames and those of its start.
struct SPassSites {
    SLogSite run;
    SLogSite init;
};

// Everything a pass depends on, stated once: its programs, the targets it makes, the images it reads and writes by
// name, and the settings that switch it on.
struct SPassDeclaration {
    // What the profiler calls it (a column of the benchmark's rows). Passes that run one after another under one
    // name are measured together; a pass without a name is measured with none.
    const char* name = nullptr;
    SPassSites sites;
    std::vector<SProgramDeclaration> programs;
    std::vector<STargetDeclaration> creates;
    std::vector<const char*> reads;
    std::vector<const char*> writes;
    // Null: the pass runs in every frame.
    bool (*switchedOn)(const SRenderSettings& settings) = nullptr;
    // The name under which the passes after it read its first write, in the frames it is on. The post-processing
    // chain hands its image on as "image", so a step added to the chain is read by the steps after it, and a step
    // that is off leaves the image as it was.
    const char* handsOnAs = nullptr;
};
