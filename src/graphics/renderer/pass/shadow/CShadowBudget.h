#pragma once

#include "graphics/renderer/pass/AFramePass.h"
#include "graphics/renderer/pass/shadow/CShadowCubePass.h"
#include "graphics/renderer/pass/shadow/CShadowMapPass.h"

#include <cstdint>

// The memory all shadow targets may take, whatever the scene: a quarter for whole directional maps, the rest for
// point lights' cubes, whose sides shrink with the lights' size on screen so that more lights fit. As the step after
// the shadow passes of a frame it counts what they hold and says, once per change, how many lights in view go
// without; it draws nothing.
class CShadowBudget : public AFramePass {
public:
    static constexpr std::uint64_t kDefaultMegabytes = 256;
    // The smallest budget: one cube of the largest side.
    static constexpr std::uint64_t kMinBytes = CShadowCubePass::kTargetBytes;

    CShadowBudget(const SPassSites& sites, CShadowCubePass& cubes, CShadowMapPass& maps, SShadowStatistics& statistics);

    void set(std::uint64_t bytes);
    std::uint64_t getBytes() const { return bytes; }

    // After the shadow passes: the frame's statistics, and a Warning when the number of lights without a shadow
    // changed.
    bool run(const SFrameContext& frame) override;

private:
    CShadowCubePass& cubes;
    CShadowMapPass& maps;
    SShadowStatistics& statistics;
    // As the frame before left them.
    SShadowStatistics before;
    std::uint64_t bytes = 0;
    std::size_t reportedLightsWithout = 0;
};
