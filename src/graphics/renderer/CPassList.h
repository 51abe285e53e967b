#pragma once

#include "debug/CLogger.h"
#include "graphics/renderer/pass/AFramePass.h"

#include <memory>
#include <utility>
#include <vector>

class CFrameBuffer;
class CRenderTargets;
class IPassProfiler;
class IResourceManager;

// A renderer's frame as a list of passes in the order they draw. The list starts every pass, connects the images
// they read and write by name, and in every frame runs the passes that are on: the first pass that draws the window
// shows its image, and the window is cleared when none could.
class CPassList {
public:
    // Passes started as one step: a pass's failure is logged at the group's site, then the group's failure.
    struct SGroup {
        SLogSite site;
        const char* failure;
    };
    // How the renderer's start treats a pass that cannot start.
    struct SStart {
        // Logged at the renderer's start site.
        const char* failure;
        // A pass that is not required is kept when it cannot start, and logs what it misses in each frame it runs.
        bool required = true;
        const SGroup* group = nullptr;
    };

    template <typename Pass, typename... Arguments>
    Pass& add(const SStart& start, Arguments&&... arguments) {
        return add(start, std::make_unique<Pass>(std::forward<Arguments>(arguments)...));
    }
    // A pass made before its place in the list, for a pass before it that reads it.
    template <typename Pass>
    Pass& add(const SStart& start, std::unique_ptr<Pass> pass) {
        Pass& added = *pass;
        entries.push_back(SEntry{std::move(pass), start});
        return added;
    }

    // Starts the passes in order, then connects them; false (after Error lines, the last at site) when a required
    // pass could not start or a pass reads an image that no pass makes.
    bool init(IResourceManager* resourceManager, CRenderTargets& targets, const SLogSite& site);
    void run(const SFrameContext& frame, CRenderTargets& targets, IPassProfiler* profiler);

private:
    struct SEntry {
        std::unique_ptr<AFramePass> pass;
        SStart start;
    };

    static void reportStartFailure(const SStart& start, const SLogSite& site);
    // Depth cleared for the overlay, with the state every pass starts from.
    static void prepareWindow(const CFrameBuffer& window);

    std::vector<SEntry> entries;
};
