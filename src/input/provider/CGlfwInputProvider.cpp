/*
 * Routes GLFW's key, cursor, button and scroll callbacks to the listeners of the provider that
 * belongs to the window. The constructor installs the static callbacks and enters the provider in
 * a map shared by the whole process; each callback looks its window up there, converts GLFW's
 * arguments and passes them on through notify. Key polls bypass this path and ask GLFW directly.
 */
#include "input/provider/CGlfwInputProvider.h"

#include "debug/CLogger.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <unordered_map>

namespace {

// GLFW calls plain functions that carry no object, so this map leads from a window back to its
// provider.
std::unordered_map<GLFWwindow*, CGlfwInputProvider*>& registry() {
    static std::unordered_map<GLFWwindow*, CGlfwInputProvider*> providers;
    return providers;
}

// Uses find rather than operator[], which would insert a null entry for each unknown window.
CGlfwInputProvider* findProvider(GLFWwindow* window) {
    const auto found = registry().find(window);
    return found == registry().end() ? nullptr : found->second;
}

} // namespace

CGlfwInputProvider::CGlfwInputProvider(GLFWwindow* window) : window(window) {
    if (window != nullptr) {
        glfwSetKeyCallback(window, &CGlfwInputProvider::glfwKeyCallback);
        glfwSetCursorPosCallback(window, &CGlfwInputProvider::glfwCursorPosCallback);
        glfwSetMouseButtonCallback(window, &CGlfwInputProvider::glfwMouseButtonCallback);
        glfwSetScrollCallback(window, &CGlfwInputProvider::glfwScrollCallback);
    }
    // Assignment replaces an earlier provider of the same window, so from here on the newest one
    // gets its events.
    registry()[window] = this;
}

CGlfwInputProvider::~CGlfwInputProvider() {
    // A newer provider for the same window owns the entry now; leave it alone.
    const auto found = registry().find(window);
    // After the entry is erased the callbacks stay installed in GLFW, but they find no provider
    // and return.
    if (found != registry().end() && found->second == this) {
        registry().erase(found);
    }
    listeners.clear();
}

void CGlfwInputProvider::addInputListener(IInputListener* listener) {
    listeners.push_back(listener);
}

// Removes every occurrence of the listener; one that was added twice is called twice until then.
void CGlfwInputProvider::removeInputListener(IInputListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

bool CGlfwInputProvider::isKeyPressed(int key) {
    return window != nullptr && glfwGetKey(window, key) == GLFW_PRESS;
}

void CGlfwInputProvider::glfwKeyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    CGlfwInputProvider* provider = findProvider(window);
    if (provider == nullptr) {
        return;
    }
    EKeyEvent type;
    switch (action) {
    case GLFW_PRESS:
        type = KeyPressed;
        break;
    case GLFW_REPEAT:
        type = KeyRepeated;
        break;
    case GLFW_RELEASE:
        type = KeyReleased;
        break;
    // Returning here keeps type from being read without a value below.
    default:
        LOG_WARNING("CGlfwInputProvider::glfwKeyCallback", "Ignored unknown action '%ui' for glfwKeyCallback.",
                    static_cast<unsigned int>(action));
        return;
    }
    provider->notify([&](IInputListener* listener) { listener->onKeyEvent(type, key); });
}

void CGlfwInputProvider::glfwCursorPosCallback(GLFWwindow* window, double x, double y) {
    CGlfwInputProvider* provider = findProvider(window);
    if (provider == nullptr) {
        return;
    }
    // The cast cuts the fraction off towards zero: 10.9 becomes 10 and -0.5 becomes 0.
    const int cursorX = static_cast<int>(x);
    const int cursorY = static_cast<int>(y);
    provider->notify([&](IInputListener* listener) { listener->onCursorPosition(cursorX, cursorY); });
}

void CGlfwInputProvider::glfwMouseButtonCallback(GLFWwindow* window, int button, int action, int /*mods*/) {
    CGlfwInputProvider* provider = findProvider(window);
    if (provider == nullptr) {
        return;
    }
    EMouseButtonEvent type;
    switch (action) {
    case GLFW_PRESS:
        type = ButtonPressed;
        break;
    case GLFW_RELEASE:
        type = ButtonReleased;
        break;
    default:
        LOG_WARNING("CGlfwInputProvider::glfwMouseButtonCallback",
                    "Ignored unknown action '%ui' for glfwMouseButtonCallback.", static_cast<unsigned int>(action));
        return;
    }
    provider->notify([&](IInputListener* listener) { listener->onMouseButtonEvent(type, button); });
}

// Only the vertical offset is passed on, unrounded, so fractions of a notch reach the listeners.
void CGlfwInputProvider::glfwScrollCallback(GLFWwindow* window, double /*xOffset*/, double yOffset) {
    CGlfwInputProvider* provider = findProvider(window);
    if (provider == nullptr) {
        return;
    }
    provider->notify([&](IInputListener* listener) { listener->onScroll(yOffset); });
}
