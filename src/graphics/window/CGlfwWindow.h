#pragma once

#include "graphics/window/IGlfwWindowListener.h"
#include "graphics/window/IWindow.h"

#include <set>
#include <string>
#include <vector>

struct GLFWwindow;

// The application window with its OpenGL 4.1 core context.
class CGlfwWindow : public IWindow {
public:
    CGlfwWindow() = default;
    ~CGlfwWindow() override;
    CGlfwWindow(const CGlfwWindow&) = delete;
    CGlfwWindow& operator=(const CGlfwWindow&) = delete;

    // A hidden window (for offline rendering) still has a full-size default framebuffer to draw into.
    bool init(int width, int height, const std::string& title, bool visible = true);

    unsigned int getWidth() const override;
    unsigned int getHeight() const override;
    void makeContextCurrent() override;

    GLFWwindow* getGlfwWindow() const;
    void swapBuffers();
    void toggleCursor();
    bool isCursorCaptured() const;
    // Iconified or hidden: nothing drawn there can be seen.
    bool isOutOfSight() const;
    // Swaps wait for the display's refresh when on.
    void setVsync(bool on);
    bool isVsyncOn() const;
    // Fills the primary monitor, or returns to the size and position the window had before.
    void toggleFullscreen();
    bool isFullscreen() const;
    void addListener(IGlfwWindowListener* listener);
    // The paths of files dropped onto the window since the last call, in the order they came.
    std::vector<std::string> takeDroppedFiles();

private:
    static void errorCallback(int code, const char* description);
    static void framebufferSizeCallback(GLFWwindow* handle, int width, int height);
    static void dropCallback(GLFWwindow* handle, int count, const char** paths);

    GLFWwindow* window = nullptr;
    int width = 0;
    int height = 0;
    bool cursorCaptured = false;
    bool vsync = false;
    // Where the window was before it went full screen, in screen coordinates.
    int windowedX = 0;
    int windowedY = 0;
    int windowedWidth = 0;
    int windowedHeight = 0;
    std::set<IGlfwWindowListener*> listeners;
    std::vector<std::string> droppedFiles;
};
