#pragma once

#include "debug/CRepeatedLogFilter.h"
#include "graphics/CDebugInfo.h"
#include "graphics/COverlayProgram.h"
#include "graphics/gl/CTexture.h"
#include "graphics/gl/CVertexArray.h"
#include "graphics/gl/CVertexBuffer.h"
#include "graphics/renderer/profiling/CGpuFrameTimer.h"
#include "resource/core/IResourceListener.h"
#include "resource/core/IResourceManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the timing page shows: the last frame's CPU time, the GPU time of each pass of a recent frame, and a line
// of the frame's counts under the bar.
struct STimingPage {
    double cpuMilliseconds = 0.0;
    const CGpuFrameTimer::SFrameTimes* gpu = nullptr;
    std::string counts;
};

// Draws the debug overlay: translucent boxes with the values and recent log lines in a bitmap font, laid out on
// an 800 x 600 canvas (origin lower left, y up) that the overlay programs stretch over the window.
class CDebugInfoDisplay : public IResourceListener {
public:
    static constexpr const char* kFontFile = "data/images/font1.png";

    // Needs a current GL context. Missing programs or font are logged; the parts that need them are skipped.
    // Listens to the resource manager, so that edits of its shaders and font take effect like any other data.
    explicit CDebugInfoDisplay(std::shared_ptr<IResourceManager> resourceManager);
    ~CDebugInfoDisplay() override;
    CDebugInfoDisplay(const CDebugInfoDisplay&) = delete;
    CDebugInfoDisplay& operator=(const CDebugInfoDisplay&) = delete;

    // Draws into the currently bound frame buffer; with a timing page, that too.
    void draw(const CDebugInfo& info, const STimingPage* timings = nullptr);

    // Replaces the font atlas: RGBA, a 16 x 16 grid of glyph cells, character c at column c % 16, row c / 16.
    bool loadFont(const std::string& path);

    // Appends two triangles per character as (x, y) positions and (u, v) atlas coordinates. Bytes outside
    // ASCII are drawn as '?'.
    static void addText(const std::string& text, std::uint32_t x, std::uint32_t y, std::uint32_t size,
                        std::vector<float>& positions, std::vector<float>& texCoords);

    void onAttach(IResourceManager* /*resourceManager*/) override {}
    void onDetach(IResourceManager* /*resourceManager*/) override {}
    // False when an edit of its sources or font could not be taken into use; the overlay then stays as it was.
    bool notify(const SResourceNotice& notice) override;

private:
    bool setFont(const SImageData& image);
    void drawBackground(const CDebugInfo& info, const STimingPage* timings);
    void drawTimingBar(const STimingPage& timings);
    void drawText(const CDebugInfo& info, const STimingPage* timings);
    void layoutText(const CDebugInfo& info);
    void layoutTimings(const STimingPage& timings);
    static void drawTriangles(std::size_t floatCount);

    std::shared_ptr<IResourceManager> resourceManager;
    COverlayProgram textProgram;
    COverlayProgram overlayProgram;
    ResourceId fontImageId = kInvalidResourceId;
    std::unique_ptr<CTexture> fontTexture;
    CVertexArray vertexArray;
    CVertexBuffer textPositionBuffer{GL_STATIC_DRAW};
    CVertexBuffer textTexCoordBuffer{GL_STATIC_DRAW};
    CVertexBuffer backgroundBuffer{GL_STATIC_DRAW};
    CVertexBuffer timingBarBuffer{GL_STATIC_DRAW};
    std::int32_t lineHeight = 12;
    // A missing program or font is reported when it goes missing, not in every frame.
    CRepeatedLogFilter repeatedLogs;

    // Rebuilt on every draw; kept as members so that their storage is reused from frame to frame.
    std::vector<float> backgroundPositions;
    std::vector<float> timingBarPositions;
    std::vector<float> textPositions;
    std::vector<float> textTexCoords;
};
