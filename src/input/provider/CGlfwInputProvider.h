#pragma once

#include "input/provider/IInputProvider.h"

#include <cstddef>
#include <vector>

struct GLFWwindow;

// Turns GLFW's input callbacks for one window into listener calls.
class CGlfwInputProvider : public IInputProvider {
public:
    explicit CGlfwInputProvider(GLFWwindow* window);
    ~CGlfwInputProvider() override;
    CGlfwInputProvider(const CGlfwInputProvider&) = delete;
    CGlfwInputProvider& operator=(const CGlfwInputProvider&) = delete;

    void addInputListener(IInputListener* listener) override;
    void removeInputListener(IInputListener* listener) override;
    bool isKeyPressed(int key) override;

    static void glfwKeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void glfwCursorPosCallback(GLFWwindow* window, double x, double y);
    static void glfwMouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
    static void glfwScrollCallback(GLFWwindow* window, double xOffset, double yOffset);

private:
    // Indexed so that a listener removing itself during a callback cannot invalidate the loop.
    template <typename Call>
    void notify(Call call) {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            call(listeners[i]);
        }
    }

    std::vector<IInputListener*> listeners;
    GLFWwindow* window;
};
