#pragma once

#include "graphics/renderer/frame/CPassTargets.h"
#include "graphics/renderer/pass/CPassProgram.h"
#include "graphics/renderer/pass/SPassDeclaration.h"

#include <cstddef>
#include <vector>

class CRenderTargets;
class IResourceManager;
struct SFrameContext;
struct SRenderSettings;

// One pass of a frame, built once at start-up from its declaration: init loads the declared programs and makes the
// declared targets, connect finds the images it reads and writes, and run draws it in every frame that it is on.
class AFramePass {
public:
    explicit AFramePass(SPassDeclaration declaration);
    virtual ~AFramePass();
    AFramePass(const AFramePass&) = delete;
    AFramePass& operator=(const AFramePass&) = delete;

    const SPassDeclaration& getDeclaration() const { return declaration; }

    // Loads the programs and makes the targets, logging the targets' lines at targetSite; then what else the pass
    // needs. False (after an Error line) when something could not be made.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets, const SLogSite& targetSite);
    // Finds the images the pass reads and writes; false (after an Error line) when one is missing.
    bool connect(CRenderTargets& targets);

    virtual bool isOn(const SRenderSettings& settings) const;
    // Draws the pass; false when it could not, its targets then keep what they held.
    virtual bool run(const SFrameContext& frame) = 0;
    // After run: the passes after it read its first write under the name it hands it on as.
    void handOn() const { targets.handOn(); }
    bool writesWindow() const { return targets.writesWindow(); }

protected:
    // What the pass makes beyond its declared programs and targets.
    virtual bool initResources(IResourceManager* resourceManager);

    CPassProgram& program(std::size_t index) { return programs[index]; }
    const CPassTargets& io() const { return targets; }
    const SLogSite& site() const { return declaration.sites.run; }
    const SLogSite& initSite() const { return declaration.sites.init; }
    // The pass's one GL error check of a frame.
    void reportGLError() const;

private:
    SPassDeclaration declaration;
    std::vector<CPassProgram> programs;
    CPassTargets targets;
};
