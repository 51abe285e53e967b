#pragma once

#include <string>

class CCameraController;
class CDebugInfo;
class CDebugInfoDisplay;
class CDeferredRenderer;
class CFirstPersonCamera;
class CForwardRenderer;
class CGpuFrameTimer;
class CGraphicsResourceManager;
class IRenderer;

// The overlay's values (frame time, camera, memory, shadows, lights, the effect keys) and its timing page, drawn
// over the finished frame while either is shown. Reads the application's subsystems, which outlive it.
class CFrameOverlay {
public:
    struct SSources {
        CDebugInfo* debugInfo;
        CDebugInfoDisplay* debugInfoDisplay;
        CFirstPersonCamera* camera;
        const CCameraController* cameraController;
        const CGraphicsResourceManager* graphicsResourceManager;
        CDeferredRenderer* deferredRenderer;
        CForwardRenderer* forwardRenderer;
        CGpuFrameTimer* frameTimer;
    };

    explicit CFrameOverlay(const SSources& sources);

    void setShown(bool on) { shown = on; }
    bool isShown() const { return shown; }
    // The timing page; the passes are timed while it is shown.
    void showTimings(bool on);
    bool areTimingsShown() const { return timings; }
    // The renderers mark their passes for the timer only while someone looks at the times: hidden, it costs nothing.
    void setPassTiming(bool on);

    // dt is the last frame's time; renderer the one that drew the frame.
    void draw(double dt, unsigned int fps, const IRenderer& renderer);

private:
    std::string frameCounts(const IRenderer& renderer) const;

    SSources sources;
    bool shown = false;
    bool timings = false;
};
