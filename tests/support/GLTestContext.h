#pragma once

#include <gtest/gtest.h>

struct GLFWwindow;

namespace testing_support {

// A hidden window with an OpenGL 4.1 core context, created once per test program and kept current.
GLFWwindow* ensureGLContext();

// Base fixture of tests that need a current GL context; fails the test when none can be made.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace testing_support
