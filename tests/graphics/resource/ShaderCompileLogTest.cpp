/*
 * Checks that nameSourcesInCompileLog turns the source number at the start of a compile log line
 * into the file name at that index of the list.
 */
#include "graphics/resource/ShaderCompileLog.h"

#include <gtest/gtest.h>

namespace {

TEST(ShaderCompileLogTest, TheSourceNumberThatStartsALineBecomesItsFile) {
    const std::vector<std::string> files = {"a.frag", "include/b.glsl"};
    // A number stays when the list has no such index, when it does not start the line (ERROR:
    // 0:1:) or when neither a colon nor a bracket follows it (0 errors).
    const struct {
        const char* log;
        const char* named;
    } cases[] = {
        {"0:12(5): error: x\n1:3(1): error: y\n", "a.frag:12(5): error: x\ninclude/b.glsl:3(1): error: y\n"},
        {"1(3) : error C0000: y", "include/b.glsl(3) : error C0000: y"},
        {"2:4(1): error: no file numbered 2\nERROR: 0:1: z\n\n",
         "2:4(1): error: no file numbered 2\nERROR: 0:1: z\n\n"},
        {"0 errors", "0 errors"},
        {"", ""},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(nameSourcesInCompileLog(testCase.log, files), testCase.named) << testCase.log;
    }
    EXPECT_EQ(nameSourcesInCompileLog("0:1(1): error", {}), "0:1(1): error") << "a text not read from a file";
}

} // namespace
