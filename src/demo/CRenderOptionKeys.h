#pragma once

#include "input/provider/IInputListener.h"

#include <memory>

class ICamera;

// The keys of the render option table: a press changes the camera's render settings and logs the new value. Keys
// act while the camera flies and while it plays a sequence, which then sets fog and FXAA again at its next step.
class CRenderOptionKeys : public IInputListener {
public:
    explicit CRenderOptionKeys(std::shared_ptr<ICamera> camera);

    void onKeyEvent(EKeyEvent type, int key) override;
    void onCursorPosition(int /*x*/, int /*y*/) override {}
    void onMouseButtonEvent(EMouseButtonEvent /*type*/, int /*button*/) override {}
    void onScroll(double /*offset*/) override {}

private:
    std::shared_ptr<ICamera> camera;
};
