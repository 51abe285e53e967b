#include "demo/CFrameRate.h"

void CFrameRate::advance(double dt) {
    windowRemaining -= dt;
    // Adding rather than assigning keeps the counting windows from drifting.
    if (windowRemaining < 0.0) {
        windowRemaining += kWindow;
        fps = frameCounter;
        frameCounter = 0;
    }
}
