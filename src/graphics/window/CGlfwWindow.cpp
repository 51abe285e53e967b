#include "graphics/window/CGlfwWindow.h"

#include "debug/CLogger.h"
#include "graphics/resource/CGLDebugOutput.h"
#include "io/DataFile.h"

#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

std::unordered_map<GLFWwindow*, CGlfwWindow*>& registry() {
    static std::unordered_map<GLFWwindow*, CGlfwWindow*> windows;
    return windows;
}

// libepoxy resolves every entry point lazily once a context is current; the checks below are ours.
bool loadGLFunctions(GLFWwindow* context) {
    const int major = glfwGetWindowAttrib(context, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(context, GLFW_CONTEXT_VERSION_MINOR);
    if (major * 10 + minor <= 40) {
        std::fprintf(stderr, "Error: OpenGL version 4.1 not supported.\n");
        std::fprintf(stderr, "       Your version is %d.%d.\n", major, minor);
        std::fprintf(stderr, "       Try updating your graphics driver.\n");
        return false;
    }
    if (glfwExtensionSupported("GL_ARB_vertex_array_object") == GLFW_FALSE) {
        std::fprintf(stderr, "Error: OpenGL extension ARB_vertex_array_object not supported.\n");
        std::fprintf(stderr, "       Try updating your graphics driver.\n");
        return false;
    }
    return true;
}

// The renderers make textures and render buffers of the framebuffer's size and draw into them with viewports of that
// size, so it must be within all three limits. Also reads the texture limit that images are checked against before
// they are decoded; none is loaded before the context exists.
bool framebufferFitsContext(int width, int height) {
    GLint maxTextureSide = 0;
    GLint maxRenderbufferSide = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSide);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    setMaxTextureSize(static_cast<std::uint64_t>(maxTextureSide));
    const int maxWidth = std::min({maxTextureSide, maxRenderbufferSide, maxViewport[0]});
    const int maxHeight = std::min({maxTextureSide, maxRenderbufferSide, maxViewport[1]});
    if (width > maxWidth || height > maxHeight) {
        LOG_ERROR("CGlfwWindow::init",
                  "The window's framebuffer of %d x %d pixels is larger than the GL context renders to (%d x %d).",
                  width, height, maxWidth, maxHeight);
        return false;
    }
    return true;
}

// An X server resets itself when its last client disconnects and drops a connection that comes in just then, so a
// program started as another one ends may fail to open the display. The server takes connections again once the
// reset is done (0.1 s under Xvfb, measured): one more try after a pause finds it back, and GLFW's text of the first
// failure goes into the Warning, not into an Error.
constexpr std::chrono::milliseconds kInitRetryPause(200);

struct SHeldGlfwError {
    bool holding = false;
    std::string text;
};

SHeldGlfwError& heldGlfwError() {
    static SHeldGlfwError held;
    return held;
}

bool initGlfw() {
    SHeldGlfwError& held = heldGlfwError();
    held.holding = true;
    held.text = "no error text";
    const bool initialized = glfwInit() == GLFW_TRUE;
    held.holding = false;
    if (initialized) {
        return true;
    }
    LOG_WARNING("CGlfwWindow::init", "GLFW could not initialize (%s); trying again in %lld ms.", held.text.c_str(),
                static_cast<long long>(kInitRetryPause.count()));
    std::this_thread::sleep_for(kInitRetryPause);
    return glfwInit() == GLFW_TRUE;
}

} // namespace

CGlfwWindow::~CGlfwWindow() {
    if (window != nullptr) {
        registry().erase(window);
    }
    listeners.clear();
}

bool CGlfwWindow::init(int requestedWidth, int requestedHeight, const std::string& title, bool visible) {
    glfwSetErrorCallback(&CGlfwWindow::errorCallback);
    if (!initGlfw()) {
        LOG_ERROR("CGlfwWindow::init", "Failed to initialize GLFW.");
        return false;
    }
    glfwWindowHint(GLFW_SAMPLES, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);

    // GLFW asserts on a negative size instead of failing, so a bad configured size must not reach it.
    GLFWwindow* created = requestedWidth > 0 && requestedHeight > 0
                              ? glfwCreateWindow(requestedWidth, requestedHeight, title.c_str(), nullptr, nullptr)
                              : nullptr;
    if (created == nullptr) {
        LOG_ERROR("CGlfwWindow::init", "Failed to create GLFW window.");
        glfwTerminate();
        return false;
    }
    window = created;
    glfwGetFramebufferSize(window, &width, &height);
    glfwMakeContextCurrent(window);
    glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);

    if (!loadGLFunctions(window)) {
        window = nullptr;
        glfwTerminate();
        LOG_ERROR("CGlfwWindow::init", "Failed to initialize flextGL.");
        return false;
    }
    CGLDebugOutput::enable();
    if (!framebufferFitsContext(width, height)) {
        glfwDestroyWindow(window);
        window = nullptr;
        glfwTerminate();
        return false;
    }
    registry()[window] = this;
    glfwSetFramebufferSizeCallback(window, &CGlfwWindow::framebufferSizeCallback);
    glfwSetDropCallback(window, &CGlfwWindow::dropCallback);
    return true;
}

unsigned int CGlfwWindow::getWidth() const {
    return static_cast<unsigned int>(width);
}

unsigned int CGlfwWindow::getHeight() const {
    return static_cast<unsigned int>(height);
}

void CGlfwWindow::makeContextCurrent() {
    glfwMakeContextCurrent(window);
}

GLFWwindow* CGlfwWindow::getGlfwWindow() const {
    return window;
}

void CGlfwWindow::swapBuffers() {
    glfwSwapBuffers(window);
}

void CGlfwWindow::toggleCursor() {
    glfwSetInputMode(window, GLFW_CURSOR, cursorCaptured ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
    cursorCaptured = !cursorCaptured;
    // Unaccelerated motion where the platform has it: mouse look then follows the hand, not the pointer ballistics.
    if (glfwRawMouseMotionSupported() == GLFW_TRUE) {
        glfwSetInputMode(window, GLFW_RAW_MOUSE_MOTION, cursorCaptured ? GLFW_TRUE : GLFW_FALSE);
    }
}

bool CGlfwWindow::isCursorCaptured() const {
    return cursorCaptured;
}

bool CGlfwWindow::isOutOfSight() const {
    return glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE ||
           glfwGetWindowAttrib(window, GLFW_VISIBLE) == GLFW_FALSE;
}

void CGlfwWindow::setVsync(bool on) {
    vsync = on;
    glfwSwapInterval(on ? 1 : 0);
}

bool CGlfwWindow::isVsyncOn() const {
    return vsync;
}

void CGlfwWindow::toggleFullscreen() {
    if (isFullscreen()) {
        glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedWidth, windowedHeight, GLFW_DONT_CARE);
    } else {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
        if (mode == nullptr) {
            LOG_WARNING("CGlfwWindow::toggleFullscreen", "No monitor to fill, the window stays as it is.");
            return;
        }
        glfwGetWindowPos(window, &windowedX, &windowedY);
        glfwGetWindowSize(window, &windowedWidth, &windowedHeight);
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    // Some platforms reset the swap interval when the window changes monitor.
    setVsync(vsync);
}

bool CGlfwWindow::isFullscreen() const {
    return glfwGetWindowMonitor(window) != nullptr;
}

void CGlfwWindow::addListener(IGlfwWindowListener* listener) {
    listeners.insert(listener);
}

// GLFW says why a call failed only through this callback. It may fire before any window exists (in glfwInit
// itself) and after the last one is gone, so it touches nothing but the logger and the text held for a retry.
void CGlfwWindow::errorCallback(int code, const char* description) {
    char text[CLogger::kMaxMessageLength];
    std::snprintf(text, sizeof(text), "GLFW error 0x%08X: %s", static_cast<unsigned int>(code),
                  description != nullptr ? description : "no description");
    SHeldGlfwError& held = heldGlfwError();
    if (held.holding) {
        held.text = text;
        return;
    }
    LOG_ERROR("CGlfwWindow::errorCallback", "%s", text);
}

void CGlfwWindow::framebufferSizeCallback(GLFWwindow* handle, int newWidth, int newHeight) {
    const auto found = registry().find(handle);
    if (found == registry().end()) {
        return;
    }
    CGlfwWindow& target = *found->second;
    target.width = newWidth;
    target.height = newHeight;
    LOG_DEBUG("CGlfwWindow::framebufferSizeCallback", "Framebuffer resized to %d x %d.", newWidth, newHeight);
    for (IGlfwWindowListener* listener : target.listeners) {
        listener->onResize(newWidth, newHeight);
    }
}

std::vector<std::string> CGlfwWindow::takeDroppedFiles() {
    return std::exchange(droppedFiles, {});
}

// Only noted here: opening a file is the frame loop's work, between frames.
void CGlfwWindow::dropCallback(GLFWwindow* handle, int count, const char** paths) {
    const auto found = registry().find(handle);
    if (found == registry().end()) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        found->second->droppedFiles.emplace_back(paths[i]);
    }
}
