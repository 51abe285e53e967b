#include "demo/CHotKey.h"

#include <GLFW/glfw3.h>

CHotKey::CHotKey(int key, double cooldown) : key(key), cooldown(cooldown) {}

bool CHotKey::poll(const KeyReader& readKey) {
    if (readKey(key) != GLFW_PRESS) {
        heldAtLastPoll = false;
        return false;
    }
    const bool held = readKey(key) == GLFW_PRESS;
    // A press that ended since the last poll acts only if that poll did not already see it held.
    const bool mayAct = held || !heldAtLastPoll;
    heldAtLastPoll = held;
    if (!mayAct || remaining > 0.0) {
        return false;
    }
    remaining = cooldown;
    return true;
}

void CHotKey::advance(double seconds) {
    remaining -= seconds;
}
