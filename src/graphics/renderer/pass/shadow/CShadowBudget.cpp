#include "graphics/renderer/pass/shadow/CShadowBudget.h"

#include "debug/CLogger.h"

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

} // namespace

void CShadowBudget::set(std::uint64_t budget) {
    bytes = budget;
    const std::uint64_t mapBytes = bytes / 4 / CShadowMapPass::kTargetBytes * CShadowMapPass::kTargetBytes;
    maps.setBudget(mapBytes);
    cubes.setBudget(bytes - mapBytes);
}

void CShadowBudget::beginFrame() {
    before = statistics;
}

void CShadowBudget::endFrame() {
    statistics.drawnInFrame = statistics.drawn - before.drawn;
    statistics.reusedInFrame = statistics.reused - before.reused;
    const CShadowSlots& cubeSlots = cubes.getSlots();
    const CShadowSlots& mapSlots = maps.getSlots();
    statistics.slotsUsed = cubeSlots.getUsedSlots() + mapSlots.getUsedSlots();
    statistics.bytesUsed = cubeSlots.getUsedBytes() + mapSlots.getUsedBytes();
    statistics.budgetBytes = bytes;
    statistics.lightsWithout = cubeSlots.getLightsWithout() + mapSlots.getLightsWithout();
    if (statistics.lightsWithout == reportedLightsWithout) {
        return;
    }
    reportedLightsWithout = statistics.lightsWithout;
    if (reportedLightsWithout > 0) {
        // The cubes the budget holds depend on their sides: the number in use is what it holds at this frame's.
        LOG_WARNING("CDeferredRenderer::lightPass",
                    "%zu lights in view go without a shadow: the shadow budget of %llu MB holds %zu shadow cubes and "
                    "%zu shadow maps.",
                    reportedLightsWithout, static_cast<unsigned long long>(bytes / kMegabyte), cubeSlots.getUsedSlots(),
                    static_cast<std::size_t>(mapSlots.getBudget() / CShadowMapPass::kTargetBytes));
    }
}
