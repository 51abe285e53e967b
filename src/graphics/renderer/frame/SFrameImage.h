#pragma once

#include <memory>

class CFrameBuffer;
class CTexture;

// A named image of the frame and the frame buffer that draws into it. What its readers see in one frame is its own
// texture; an alias has none, and shows the image last handed on under its name.
struct SFrameImage {
    const char* name;
    std::shared_ptr<CTexture> texture;
    const CFrameBuffer* buffer;
    const CTexture* current;
};
