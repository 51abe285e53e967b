#include "input/provider/CGlfwInputProvider.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::LogCapture;

namespace {

struct RecordingListener : IInputListener {
    std::vector<std::string> events;
    void onKeyEvent(EKeyEvent type, int key) override {
        events.push_back("key " + std::to_string(type) + " " + std::to_string(key));
    }
    void onCursorPosition(int x, int y) override {
        events.push_back("cursor " + std::to_string(x) + " " + std::to_string(y));
    }
    void onMouseButtonEvent(EMouseButtonEvent type, int button) override {
        events.push_back("button " + std::to_string(type) + " " + std::to_string(button));
    }
    void onScroll(double offset) override { events.push_back("scroll " + std::to_string(offset)); }
};

class CGlfwInputProviderTest : public testing_support::GLTest {
protected:
    GLFWwindow* handle() { return testing_support::ensureGLContext(); }
};

TEST_F(CGlfwInputProviderTest, CallbacksMapActionsAndReachListenersInOrder) {
    CGlfwInputProvider provider(handle());
    RecordingListener listener;
    provider.addInputListener(&listener);

    CGlfwInputProvider::glfwKeyCallback(handle(), GLFW_KEY_W, 17, GLFW_PRESS, 0);
    CGlfwInputProvider::glfwKeyCallback(handle(), GLFW_KEY_W, 17, GLFW_REPEAT, GLFW_MOD_SHIFT);
    CGlfwInputProvider::glfwKeyCallback(handle(), GLFW_KEY_W, 17, GLFW_RELEASE, 0);
    CGlfwInputProvider::glfwCursorPosCallback(handle(), 10.9, -0.5);
    CGlfwInputProvider::glfwMouseButtonCallback(handle(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    CGlfwInputProvider::glfwMouseButtonCallback(handle(), GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    CGlfwInputProvider::glfwScrollCallback(handle(), 3.0, -2.0);

    const std::vector<std::string> expected = {"key 0 87",   "key 1 87",   "key 2 87",        "cursor 10 0",
                                               "button 0 1", "button 1 1", "scroll -2.000000"};
    EXPECT_EQ(listener.events, expected);
}

TEST_F(CGlfwInputProviderTest, UnknownActionsAreLoggedAndDropped) {
    CGlfwInputProvider provider(handle());
    RecordingListener listener;
    provider.addInputListener(&listener);
    LogCapture capture;

    CGlfwInputProvider::glfwKeyCallback(handle(), GLFW_KEY_A, 0, 7, 0);
    CGlfwInputProvider::glfwMouseButtonCallback(handle(), 0, GLFW_REPEAT, 0);

    EXPECT_TRUE(listener.events.empty());
    EXPECT_TRUE(capture.contains("Warning", "CGlfwInputProvider::glfwKeyCallback",
                                 "Ignored unknown action '7i' for glfwKeyCallback."))
        << capture.dump();
    EXPECT_TRUE(capture.contains("Warning", "CGlfwInputProvider::glfwMouseButtonCallback",
                                 "Ignored unknown action '2i' for glfwMouseButtonCallback."))
        << capture.dump();
}

TEST_F(CGlfwInputProviderTest, DuplicateRegistrationsDoubleEventsAndOneRemovalDropsAll) {
    CGlfwInputProvider provider(handle());
    RecordingListener twice;
    RecordingListener once;
    provider.addInputListener(&twice);
    provider.addInputListener(&once);
    provider.addInputListener(&twice);

    CGlfwInputProvider::glfwCursorPosCallback(handle(), 1.0, 2.0);
    EXPECT_EQ(twice.events.size(), 2u);
    EXPECT_EQ(once.events.size(), 1u);

    provider.removeInputListener(&twice);
    CGlfwInputProvider::glfwCursorPosCallback(handle(), 1.0, 2.0);
    EXPECT_EQ(twice.events.size(), 2u);
    EXPECT_EQ(once.events.size(), 2u);
}

TEST_F(CGlfwInputProviderTest, EventsForWindowsWithoutProviderAreIgnored) {
    RecordingListener listener;
    {
        CGlfwInputProvider provider(handle());
        provider.addInputListener(&listener);
    }
    CGlfwInputProvider::glfwKeyCallback(handle(), GLFW_KEY_A, 0, GLFW_PRESS, 0);
    EXPECT_TRUE(listener.events.empty());

    CGlfwInputProvider detached(nullptr);
    EXPECT_FALSE(detached.isKeyPressed(GLFW_KEY_A));
}

} // namespace
