// Inputs within every size limit whose handling once took time quadratic (or worse) in their size: each must now
// end within seconds. The bounds leave room for the sanitizer build on a busy machine; the old code took minutes.
#include "io/CShaderPreprocessor.h"
#include "resource/core/CResourceManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string repeated(const std::string& text, std::size_t count) {
    std::string result;
    result.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

class HostileLinearTimeTest : public ::testing::Test {
protected:
    ScopedTempDir directory;
    LogCapture log;
    CResourceManager resources;
};

// --- Shader includes ----------------------------------------------------------------------------------------

TEST_F(HostileLinearTimeTest, ManyIncludesOfNumberSignsExpandInLinearTime) {
    // 40,000 includes on one line of a file of number signs: 4 MB of text that is mostly '#', each include once
    // searched all of it for #version.
    directory.writeFile("include/signs.glsl", std::string(99, '#'));
    const std::string source = repeated("#include \"signs.glsl\"", 40000);
    std::string output;
    bool expanded = false;
    const double seconds = secondsOf([&] { expanded = CShaderPreprocessor("include/").preprocess(source, output); });
    EXPECT_TRUE(expanded) << log.dump();
    EXPECT_EQ(output.size(), 40000u * 99u);
    EXPECT_LT(seconds, 10.0);
}

TEST_F(HostileLinearTimeTest, ExpandedSourcesLongerThanTheLineLimitAreRefused) {
    directory.writeFile("data/shadersource/include/signs.glsl", "#\n");
    directory.writeFile("plain.frag", "void main() {}\n");
    directory.writeFile("included.vert", repeated("#include \"signs.glsl\"\n", 20000));
    directory.writeFile("long.vert", "#version 410 core\n" + std::string(CShaderPreprocessor::kMaxExpandedLines, '\n'));
    directory.writeFile("longest.vert",
                        "#version 410 core\n" + std::string(CShaderPreprocessor::kMaxExpandedLines - 2, '\n'));
    const struct {
        const char* file;
        const char* refusal;
    } cases[] = {
        {"included.vert", "Including data/shadersource/include/signs.glsl makes the expanded shader source longer than "
                          "the limit of 5000 lines for an expanded shader source."},
        {"long.vert",
         "The expanded shader source has 5002 lines, more than the limit of 5000 lines for an expanded shader source."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file);
        directory.writeFile("program.ini",
                            std::string("[vertex]\nfile=") + testCase.file + "\n[fragment]\nfile=plain.frag\n");
        log.clear();
        const double seconds = secondsOf([&] { EXPECT_EQ(resources.loadShader("program.ini"), kInvalidResourceId); });
        EXPECT_LT(seconds, 10.0);
        EXPECT_TRUE(log.contains("Error", "CShaderPreprocessor::preprocess", testCase.refusal)) << log.dump();
        EXPECT_TRUE(log.contains("Error", "CResourceManager::loadString",
                                 std::string("Failed to preprocess the text file ") + testCase.file + "."))
            << log.dump();
    }
    directory.writeFile("program.ini", "[vertex]\nfile=longest.vert\n[fragment]\nfile=plain.frag\n");
    EXPECT_NE(resources.loadShader("program.ini"), kInvalidResourceId) << log.dump();
}

} // namespace
