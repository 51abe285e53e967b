#pragma once

#include "io/CIniReader.h"

#include <memory>
#include <string>

class CGlfwWindow;

// Owns every long-lived subsystem, starts them in a fixed order and drives them once per frame.
class OstrelDemo {
public:
    OstrelDemo();
    ~OstrelDemo();
    OstrelDemo(const OstrelDemo&) = delete;
    OstrelDemo& operator=(const OstrelDemo&) = delete;

    // 0 on success, 1 when start-up failed.
    int init(const std::string& configFile);
    // The frame loop; 0 after the user quits.
    int run();

    bool initWindow();

private:
    struct SFrameState;

    void handleHotKeys(SFrameState& frame);
    void handleCursorKey(SFrameState& frame);
    bool keyTriggered(int key, double& cooldownTimer, double cooldown) const;

    CIniReader config;
    std::shared_ptr<CGlfwWindow> window;
};
