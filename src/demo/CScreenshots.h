#pragma once

#include "graphics/window/CWindowImageWriter.h"

class IWindow;

// F12 screenshots, saved as screenshots/TIMESTAMP-N.png from the back buffer once the frame is finished.
class CScreenshots {
public:
    void request() { requested = true; }
    // Saves the window's back buffer when a screenshot was requested since the last call.
    void saveRequested(IWindow& window);

private:
    void save(IWindow& window);

    CWindowImageWriter writer;
    unsigned int count = 0;
    bool requested = false;
};
