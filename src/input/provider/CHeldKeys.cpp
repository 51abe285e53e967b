#include "input/provider/CHeldKeys.h"

#include "input/provider/IInputProvider.h"

void CHeldKeys::poll(IInputProvider& provider, const std::vector<int>& keys) {
    held.reset();
    for (const int key : keys) {
        if (key >= 0 && key <= GLFW_KEY_LAST) {
            held.set(static_cast<std::size_t>(key), provider.isKeyPressed(key));
        }
    }
}

bool CHeldKeys::isHeld(int key) const {
    return key >= 0 && key <= GLFW_KEY_LAST && held.test(static_cast<std::size_t>(key));
}
