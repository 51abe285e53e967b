#pragma once

class CFrameBuffer;
struct SFrameContext;

// Starts the light buffer: the geometry buffer's depth, against which the light volumes are tested, and the
// ambient light as the colour that every light adds to.
class CAmbientLightPass {
public:
    void run(const SFrameContext& frame, const CFrameBuffer& gBuffer, const CFrameBuffer& lightBuffer) const;
};
