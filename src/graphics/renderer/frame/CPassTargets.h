#pragma once

#include "debug/CLogger.h"

#include <cstddef>
#include <vector>

class CFrameBuffer;
class CRenderTargets;
class CTexture;
struct SFrameImage;

// The images one pass reads and the targets it writes, found by name once at start-up, in the order the pass
// declared them.
class CPassTargets {
public:
    // False (after an Error line at site) when no target made one of the names. handsOnAs is null or an alias that
    // the first output is handed on under.
    bool connect(CRenderTargets& targets, const std::vector<const char*>& reads, const std::vector<const char*>& writes,
                 const char* handsOnAs, const SLogSite& site);

    // What the input holds this frame.
    const CTexture& read(std::size_t input) const;
    // The frame buffer that drew the input.
    const CFrameBuffer& bufferOf(std::size_t input) const;
    // The frame buffer that draws the output, and the image it draws.
    const CFrameBuffer& target(std::size_t output) const;
    const CTexture& written(std::size_t output) const;
    bool writesWindow() const { return window; }

    // From now on in this frame, readers of the alias read the first output.
    void handOn() const;

private:
    std::vector<SFrameImage*> inputs;
    std::vector<SFrameImage*> outputs;
    SFrameImage* alias = nullptr;
    bool window = false;
};
