/*
 * Runs CGlfwWindow against a real window system and compares its state with what GLFW itself
 * reports. SetUp brings GLFW up, a test then creates its window with init, and TearDown destroys
 * the fixture's window if there is one. GLFW's state is shared by the whole process and a failed
 * creation shuts it down, so the tests that provoke failures depend on whether it is running at
 * that point.
 */
#include "graphics/window/CGlfwWindow.h"

#include "support/LogCapture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using testing_support::LogCapture;

namespace {

struct RecordingListener : IGlfwWindowListener {
    std::vector<std::pair<int, int>> sizes;
    void onResize(int width, int height) override { sizes.emplace_back(width, height); }
};

class CGlfwWindowTest : public ::testing::Test {
protected:
    // Re-opening the X display right after glfwTerminate fails now and then under Xvfb; a failed creation
    // terminates GLFW, so initialise it here (with retries) and let init's own glfwInit find it ready.
    void SetUp() override {
        // At most 20 tries 20 ms apart, about 0.4 s. If GLFW is already running, glfwInit succeeds
        // at once.
        for (int attempt = 0; attempt < 20 && glfwInit() == GLFW_FALSE; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void TearDown() override {
        if (window.getGlfwWindow() != nullptr) {
            glfwDestroyWindow(window.getGlfwWindow());
        }
    }

    // Waits until the window system has delivered the size change.
    void resizeAndWait(int width, int height) {
        glfwSetWindowSize(window.getGlfwWindow(), width, height);
        // The stored size changes while glfwWaitEventsTimeout handles events, for at most 100
        // waits of 0.02 s, or 2 s. The width alone is compared, so a call that changes only the
        // height would return without waiting.
        for (int attempt = 0; attempt < 100 && window.getWidth() != static_cast<unsigned int>(width); ++attempt) {
            glfwWaitEventsTimeout(0.02);
        }
    }

    CGlfwWindow window;
};

TEST_F(CGlfwWindowTest, CreatesA41CoreContextAndStoresTheFramebufferSize) {
    ASSERT_TRUE(window.init(320, 240, "test"));
    int width = 0;
    int height = 0;
    // On a scaled display the framebuffer can differ from the 320 by 240 asked for, so GLFW's own
    // numbers are the reference.
    glfwGetFramebufferSize(window.getGlfwWindow(), &width, &height);
    EXPECT_EQ(window.getWidth(), static_cast<unsigned int>(width));
    EXPECT_EQ(window.getHeight(), static_cast<unsigned int>(height));

    EXPECT_EQ(glfwGetCurrentContext(), window.getGlfwWindow());
    // epoxy_gl_version returns ten times the major version plus the minor, so 41 means 4.1.
    EXPECT_GE(epoxy_gl_version(), 41);
    EXPECT_EQ(glfwGetWindowAttrib(window.getGlfwWindow(), GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    EXPECT_EQ(glfwGetInputMode(window.getGlfwWindow(), GLFW_STICKY_KEYS), GLFW_TRUE);
}

TEST_F(CGlfwWindowTest, ToggleCursorCapturesThenRestores) {
    ASSERT_TRUE(window.init(320, 240, "test"));
    GLFWwindow* handle = window.getGlfwWindow();
    EXPECT_EQ(glfwGetInputMode(handle, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
    window.toggleCursor();
    EXPECT_EQ(glfwGetInputMode(handle, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    window.toggleCursor();
    EXPECT_EQ(glfwGetInputMode(handle, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
}

TEST_F(CGlfwWindowTest, ResizeReachesEachListenerOnceAndUpdatesTheSize) {
    ASSERT_TRUE(window.init(320, 240, "test"));
    RecordingListener first;
    RecordingListener second;
    window.addListener(&first);
    // Added a second time on purpose: the listener must still hear of the resize once.
    window.addListener(&first);
    window.addListener(&second);

    resizeAndWait(400, 300);

    EXPECT_EQ(window.getWidth(), 400u);
    EXPECT_EQ(window.getHeight(), 300u);
    ASSERT_EQ(first.sizes.size(), 1u);
    EXPECT_EQ(first.sizes[0], std::make_pair(400, 300));
    EXPECT_EQ(second.sizes.size(), 1u);
}

TEST_F(CGlfwWindowTest, NonPositiveSizeFailsCreation) {
    for (const auto& size : {std::make_pair(0, 240), std::make_pair(320, -1)}) {
        // The failed creation of the first round terminates GLFW, so it is started again before
        // the next.
        SetUp();
        LogCapture capture;
        CGlfwWindow failing;
        EXPECT_FALSE(failing.init(size.first, size.second, "test"));
        EXPECT_TRUE(capture.contains("Error", "CGlfwWindow::init", "Failed to create GLFW window.")) << capture.dump();
        EXPECT_EQ(failing.getGlfwWindow(), nullptr);
    }
}

// GLFW's own code and text reach the log, from any call.
TEST_F(CGlfwWindowTest, GlfwErrorsAreLoggedWithTheirCodeAndText) {
    ASSERT_TRUE(window.init(64, 48, "test"));
    LogCapture capture;
    // GLFW has no key -5 and reports an invalid enum, which must arrive in the log through the
    // error callback.
    glfwGetKey(window.getGlfwWindow(), -5);
    EXPECT_TRUE(capture.contains("Error", "CGlfwWindow::errorCallback", "GLFW error 0x00010003: Invalid key -5"))
        << capture.dump();
}

// A display that does not answer: one Warning with GLFW's text and one more try, then the Error with it.
TEST_F(CGlfwWindowTest, AnInitThatFailsTwiceWarnsWithGlfwsTextAndTriesOnceMore) {
    // SetUp left GLFW running, and glfwInit would then succeed without opening the display at all.
    glfwTerminate();
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":4093", 1);
    LogCapture capture;
    CGlfwWindow failing;
    const bool initialized = failing.init(64, 48, "test");
    // Put back before the first assertion, so a failure here can't leave later tests without their
    // display. The old value was copied into a string because setenv may invalidate what getenv
    // returned.
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_FALSE(initialized);
    const std::string glfwText = "GLFW error 0x00010008: X11: Failed to open display :4093";
    EXPECT_TRUE(capture.contains("Warning", "CGlfwWindow::init",
                                 "GLFW could not initialize (" + glfwText + "); trying again in 200 ms."))
        << capture.dump();
    EXPECT_TRUE(capture.contains("Error", "CGlfwWindow::errorCallback", glfwText)) << capture.dump();
    EXPECT_TRUE(capture.contains("Error", "CGlfwWindow::init", "Failed to initialize GLFW.")) << capture.dump();
    // The warning already carries the first attempt's text, so the callback logs the second
    // attempt only: warning, callback error and init error make 3.
    EXPECT_EQ(capture.entries().size(), 3u) << capture.dump();
}

} // namespace
