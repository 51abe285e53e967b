/*
 * Provokes one GL error on purpose and checks that the driver's message about it reaches the log
 * as a single error entry.
 */
#include "graphics/resource/CGLDebugOutput.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::LogCapture;

class GLDebugOutputTest : public testing_support::GLTest {};

TEST_F(GLDebugOutputTest, DriverMessagesAboutErrorsAreLoggedWithTheirText) {
    if (!CGLDebugOutput::enable()) {
        GTEST_SKIP() << "the context offers no debug output";
    }
    LogCapture log;
    glEnable(GL_TEXTURE_2D); // not a capability of the core profile
    // Turned off before the log is examined, so that later GL calls cannot add entries.
    glDisable(GL_DEBUG_OUTPUT);
    ASSERT_EQ(log.entries().size(), 1u) << log.dump();
    EXPECT_EQ(log.entries()[0].level, "Error");
    EXPECT_EQ(log.entries()[0].function, "CGLDebugOutput::logMessage");
    EXPECT_EQ(log.entries()[0].message.rfind("GL debug message: ", 0), 0u) << log.dump();
    EXPECT_NE(log.entries()[0].message.find("glEnable"), std::string::npos) << log.dump();
    // Drains the error flag raised by the refused glEnable, which would otherwise outlast this
    // check.
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace
