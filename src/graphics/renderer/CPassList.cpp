#include "graphics/renderer/CPassList.h"

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CRenderState.h"
#include "graphics/renderer/frame/CRenderTargets.h"
#include "graphics/renderer/frame/SFrameContext.h"
#include "graphics/renderer/profiling/CPassScope.h"

#include <cstring>

namespace {

bool sameName(const char* name, const char* other) {
    return name != nullptr && other != nullptr && std::strcmp(name, other) == 0;
}

} // namespace

bool CPassList::init(IResourceManager* resourceManager, CRenderTargets& targets, const SLogSite& site) {
    for (const SEntry& entry : entries) {
        // A group's targets are made in the group's step.
        const SLogSite& targetSite =
            entry.start.group != nullptr ? entry.start.group->site : entry.pass->getDeclaration().sites.init;
        if (!entry.pass->init(resourceManager, targets, targetSite)) {
            reportStartFailure(entry.start, site);
            if (entry.start.required) {
                return false;
            }
        }
    }
    for (const SEntry& entry : entries) {
        if (!entry.pass->connect(targets)) {
            reportStartFailure(entry.start, site);
            return false;
        }
    }
    return true;
}

void CPassList::reportStartFailure(const SStart& start, const SLogSite& site) {
    if (start.failure == nullptr) {
        return;
    }
    if (start.group == nullptr) {
        LOG_ERROR_AT(site, "%s", start.failure);
        return;
    }
    LOG_ERROR_AT(start.group->site, "%s", start.failure);
    LOG_ERROR_AT(site, "%s", start.group->failure);
}

void CPassList::run(const SFrameContext& frame, CRenderTargets& targets, IPassProfiler* profiler) {
    targets.beginFrame();
    CPassScope measured;
    bool windowReady = false;
    bool windowDrawn = false;
    for (const SEntry& entry : entries) {
        AFramePass& pass = *entry.pass;
        const bool drawsWindow = pass.writesWindow();
        if (!pass.isOn(frame.settings) || (drawsWindow && windowDrawn)) {
            continue;
        }
        const char* name = pass.getDeclaration().name;
        if (!sameName(name, measured.getName())) {
            measured.close();
            if (name != nullptr) {
                measured.open(profiler, name);
            }
        }
        if (drawsWindow && !windowReady) {
            prepareWindow(targets.window());
            windowReady = true;
        }
        const bool drawn = pass.run(frame);
        // A pass that could not draw hands on what its target held.
        pass.handOn();
        windowDrawn = windowDrawn || (drawn && drawsWindow);
    }
    if (!windowDrawn) {
        if (!windowReady) {
            prepareWindow(targets.window());
        }
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void CPassList::prepareWindow(const CFrameBuffer& window) {
    window.bind();
    CRenderState::apply(SPassState{});
    // The overlay tests depth; the colour of every pixel is written by the pass that draws the window, so the
    // window's four samples per pixel are cleared to the clear colour only when no such pass can run.
    glClear(GL_DEPTH_BUFFER_BIT);
}
