/*
 * Offers each key press to the rows of the render option table, which change the camera's settings
 * in place.
 */
#include "demo/CRenderOptionKeys.h"

#include "camera/ICamera.h"
#include "debug/CLogger.h"
#include "demo/RenderOptionTable.h"

CRenderOptionKeys::CRenderOptionKeys(std::shared_ptr<ICamera> camera) : camera(std::move(camera)) {}

void CRenderOptionKeys::onKeyEvent(EKeyEvent type, int key) {
    if (type != KeyPressed || !camera) {
        return;
    }
    SRenderSettings& settings = camera->getRenderSettings();
    // The loop does not stop at a match, so a key shared by several rows changes and logs each of
    // them.
    for (const CRenderOption& option : renderOptionTable()) {
        if (option.press(key, settings)) {
            LOG_DEBUG("CRenderOptionKeys::onKeyEvent", "%s %s.", option.getFeedback().c_str(),
                      option.valueText(settings).c_str());
        }
    }
}
