/*
 * Checks how GL errors become text, first with an error raised in a context and then with lists of
 * codes, which need no context. In both cases the output string is replaced only if a known error
 * was found and keeps its content otherwise.
 */
#include "graphics/gl/GLError.h"

#include "support/GLTestContext.h"

#include <gtest/gtest.h>

namespace {

const std::string kInvalidEnumText = "An unacceptable value is specified for an enumerated argument. ";
const std::string kInvalidValueText = "A numeric argument is out of range. ";

class GLErrorTest : public testing_support::GLTest {};

TEST_F(GLErrorTest, NoPendingErrorKeepsTheOutput) {
    std::string text = "unchanged";
    EXPECT_FALSE(checkGLError(text));
    EXPECT_EQ(text, "unchanged");
}

TEST_F(GLErrorTest, PendingErrorIsReportedOnceAndDrained) {
    // glEnable does not accept this value, which leaves GL_INVALID_ENUM pending.
    glEnable(0xFFFF);
    std::string text;
    ASSERT_TRUE(checkGLError(text));
    EXPECT_EQ(text, kInvalidEnumText);

    // The first call took the error out of GL, so the second finds none.
    std::string next = "kept";
    EXPECT_FALSE(checkGLError(next));
    EXPECT_EQ(next, "kept");
}

TEST(GLErrorDescriptionTest, EachCodeGivesOneLine) {
    struct Case {
        std::vector<GLenum> errors;
        bool known;
        std::string text;
    };
    // Texts are joined by line breaks. A code without a text still takes up its line, so
    // GL_STACK_OVERFLOW next to a known code leaves an empty one.
    const Case cases[] = {
        {{GL_INVALID_ENUM, GL_INVALID_VALUE}, true, kInvalidEnumText + "\n" + kInvalidValueText},
        {{GL_INVALID_OPERATION}, true, "The specified operation is not allowed in the current state. "},
        {{GL_OUT_OF_MEMORY}, true, "There is not enough memory left to execute the command. "},
        {{GL_INVALID_FRAMEBUFFER_OPERATION}, true, "The framebuffer object is not complete. "},
        {{GL_STACK_OVERFLOW, GL_INVALID_VALUE}, true, "\n" + kInvalidValueText},
        {{GL_INVALID_VALUE, GL_STACK_OVERFLOW}, true, kInvalidValueText + "\n"},
        {{GL_STACK_OVERFLOW}, false, "before"},
        {{}, false, "before"},
    };
    for (const Case& testCase : cases) {
        std::string text = "before";
        EXPECT_EQ(describeGLErrors(testCase.errors, text), testCase.known);
        EXPECT_EQ(text, testCase.text);
    }
}

} // namespace
