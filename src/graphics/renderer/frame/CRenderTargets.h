#pragma once

#include "debug/CLogger.h"
#include "graphics/gl/CFrameBuffer.h"
#include "graphics/renderer/frame/SFrameImage.h"
#include "graphics/renderer/frame/STargetDeclaration.h"

#include <cstdint>
#include <memory>
#include <vector>

// The window-sized images of a renderer, made as its passes declare them and resized together once per frame, and
// the window, which passes write under the name kWindow. Images are found by name.
class CRenderTargets {
public:
    static constexpr const char* kWindow = "window";

    CRenderTargets();
    ~CRenderTargets();
    CRenderTargets(const CRenderTargets&) = delete;
    CRenderTargets& operator=(const CRenderTargets&) = delete;

    // Makes the target's images and its frame buffer, logging at site; false when an image cannot be made, a GL
    // error is pending or the frame buffer is incomplete.
    bool create(const STargetDeclaration& target, const SLogSite& site);
    // A name that passes hand their images on under (see SPassDeclaration::handsOnAs); it holds nothing until the
    // first of them hands one on in a frame.
    void addAlias(const char* name);
    // Null when no target made an image of that name.
    SFrameImage* find(const char* name);
    const SFrameImage* find(const char* name) const;

    // Storage is made again only when the size changed.
    void resize(std::uint32_t width, std::uint32_t height);
    // Every image shows its own texture again, and every alias none.
    void beginFrame();
    const CFrameBuffer& window() const { return windowBuffer; }

private:
    struct STarget {
        CFrameBuffer buffer;
        std::uint32_t reduction;
    };

    std::shared_ptr<CTexture> makeImage(const SImageDeclaration& image, const CFrameBuffer& buffer);

    CFrameBuffer windowBuffer = CFrameBuffer::windowFrameBuffer();
    // Held by pointer: passes keep pointers to them.
    std::vector<std::unique_ptr<STarget>> targets;
    std::vector<std::unique_ptr<SFrameImage>> images;
};
