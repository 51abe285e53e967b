/*
 * Creates one hidden window with an OpenGL context on first use and makes that same context
 * current again for each later test.
 */
#include "support/GLTestContext.h"

#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

namespace testing_support {

GLFWwindow* ensureGLContext() {
    // Stays null when creation fails, so the next call tries again.
    static GLFWwindow* window = nullptr;
    if (window != nullptr) {
        glfwMakeContextCurrent(window);
        return window;
    }
    if (glfwInit() == GLFW_FALSE) {
        return nullptr;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    // macOS grants a core profile context only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    window = glfwCreateWindow(256, 256, "ostrel-test", nullptr, nullptr);
    // GLFW keeps hints until they are reset, so they would also shape windows created later.
    glfwDefaultWindowHints();
    if (window != nullptr) {
        glfwMakeContextCurrent(window);
    }
    return window;
}

void GLTest::SetUp() {
    ASSERT_NE(ensureGLContext(), nullptr) << "no OpenGL 4.1 core context (is a display or Xvfb available?)";
    // Clear any error left by a previous test so that each test sees only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace testing_support
