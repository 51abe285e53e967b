/*
 * Lets the user's keys through and captures the cursor from the start.
 */
#include "demo/CInteractiveRun.h"

SInputPolicy CInteractiveRun::inputPolicy() const {
    SInputPolicy policy;
    policy.hotKeys = true;
    policy.heldKeys = true;
    policy.cursorKey = true;
    policy.cursorCapturedAtStart = true;
    return policy;
}
