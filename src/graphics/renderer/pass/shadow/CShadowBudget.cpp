/*
 * Splits one budget of bytes between directional maps and point light cubes, and gathers what both
 * passes hold into the shared statistics. Those passes must have run earlier in the frame, since
 * they add to the totals that run compares with its copy from the frame before.
 */
#include "graphics/renderer/pass/shadow/CShadowBudget.h"

#include "debug/CLogger.h"

namespace {

constexpr std::uint64_t kMegabyte = 1024 * 1024;

SPassDeclaration declare(const SPassSites& sites) {
    SPassDeclaration pass;
    pass.sites = sites;
    return pass;
}

} // namespace

CShadowBudget::CShadowBudget(const SPassSites& sites, CShadowCubePass& cubes, CShadowMapPass& maps,
                             SShadowStatistics& statistics)
    : AFramePass(declare(sites)), cubes(cubes), maps(maps), statistics(statistics) {}

void CShadowBudget::set(std::uint64_t budget) {
    bytes = budget;
    // Rounded down to whole maps, with the remainder going to the cubes: if a map took 10 bytes, a
    // budget of 100 would give 25, then 2 maps or 20 bytes, and 80 for cubes. Less than four maps'
    // worth leaves no map.
    const std::uint64_t mapBytes = bytes / 4 / CShadowMapPass::kTargetBytes * CShadowMapPass::kTargetBytes;
    maps.setBudget(mapBytes);
    cubes.setBudget(bytes - mapBytes);
}

bool CShadowBudget::run(const SFrameContext&) {
    statistics.drawnInFrame = statistics.drawn - before.drawn;
    statistics.reusedInFrame = statistics.reused - before.reused;
    before = statistics;
    const CShadowSlots& cubeSlots = cubes.getSlots();
    const CShadowSlots& mapSlots = maps.getSlots();
    statistics.slotsUsed = cubeSlots.getUsedSlots() + mapSlots.getUsedSlots();
    statistics.bytesUsed = cubeSlots.getUsedBytes() + mapSlots.getUsedBytes();
    statistics.budgetBytes = bytes;
    statistics.lightsWithout = cubeSlots.getLightsWithout() + mapSlots.getLightsWithout();
    if (statistics.lightsWithout == reportedLightsWithout) {
        return true;
    }
    // Stored at zero too, so that going from 3 lights to 0 and back to 3 warns twice.
    reportedLightsWithout = statistics.lightsWithout;
    if (reportedLightsWithout > 0) {
        // The cubes the budget holds depend on their sides: the number in use is what it holds at this frame's.
        LOG_WARNING_AT(
            site(),
            "%zu lights in view go without a shadow: the shadow budget of %llu MB holds %zu shadow cubes and "
            "%zu shadow maps.",
            reportedLightsWithout, static_cast<unsigned long long>(bytes / kMegabyte), cubeSlots.getUsedSlots(),
            static_cast<std::size_t>(mapSlots.getBudget() / CShadowMapPass::kTargetBytes));
    }
    return true;
}
