#include "input/provider/CHeldKeys.h"

#include "input/provider/IInputProvider.h"

void CHeldKeys::poll(IInputProvider& provider, const std::vector<int>& keys) {
    std::bitset<GLFW_KEY_LAST + 1> polledNow;
    held.reset();
    for (const int key : keys) {
        if (key < 0 || key > GLFW_KEY_LAST) {
            continue;
        }
        const auto index = static_cast<std::size_t>(key);
        // The first read of a key polled again consumes a stale sticky press; a key still held reads as held again.
        bool pressed = provider.isKeyPressed(key);
        if (!polled.test(index)) {
            pressed = provider.isKeyPressed(key);
        }
        held.set(index, pressed);
        polledNow.set(index);
    }
    polled = polledNow;
}

bool CHeldKeys::isHeld(int key) const {
    return key >= 0 && key <= GLFW_KEY_LAST && held.test(static_cast<std::size_t>(key));
}
