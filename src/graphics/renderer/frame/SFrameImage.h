#pragma once

#include <memory>

class CFrameBuffer;
class CTexture;

// A named image of the frame and the frame buffer that draws into it. What its readers see in one frame is its own
// texture, or the image that a pass switched off passes through in its place.
struct SFrameImage {
    const char* name;
    std::shared_ptr<CTexture> texture;
    const CFrameBuffer* buffer;
    const CTexture* current;
};
