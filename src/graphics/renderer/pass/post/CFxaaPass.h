#pragma once

#include "graphics/renderer/pass/AFramePass.h"

// Anti-aliasing: blends across the edges it finds in the image. Off, the image goes on unchanged, with no copy.
class CFxaaPass : public AFramePass {
public:
    explicit CFxaaPass(const SPassSites& sites);

    bool run(const SFrameContext& frame) override;
};
