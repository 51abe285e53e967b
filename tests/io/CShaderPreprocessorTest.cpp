/*
 * Runs shader texts through a preprocessor that replaces include directives with the content of
 * files below a fixed directory. The fixture lays out that directory plus one file outside it, and
 * the tables compare the resulting text character by character. Further tests cover the #line
 * markers that keep line numbers right, the log message on failure, and the list of files tried. A
 * failed call must leave the caller's text as it was, even when input and output are the same
 * string.
 */
#include "io/CShaderPreprocessor.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

struct ExpansionCase {
    const char* description;
    const char* input;
    bool succeeds;
    const char* output;
};

class CShaderPreprocessorTest : public ::testing::Test {
protected:
    // light.glsl ends in a line break and sub/deep.glsl does not, which decides whether a break
    // has to be added before a #line marker. secret.txt really exists outside include/, so a name
    // that reaches it with ".." fails because it is refused, not because the file is absent.
    void SetUp() override {
        dir.writeFile("include/light.glsl", "vec3 light();\n");
        dir.writeFile("include/nested.glsl", "#include \"light.glsl\"\n");
        dir.writeFile("include/empty.glsl", "");
        dir.writeFile("include/sub/deep.glsl", "deep");
        dir.writeFile("secret.txt", "secret");
    }

    ScopedTempDir dir;
    // The directory and the name in the directive are joined as plain text, which is why the
    // prefix carries its own slash and messages read "include/../secret.txt".
    const CShaderPreprocessor preprocessor{"include/"};
};

TEST_F(CShaderPreprocessorTest, ExpandsOnlyExactDirectives) {
    const char* const kUnchanged = "unchanged";
    // An included text is inserted whole and the rest of the directive's line stays, so
    // light.glsl's own line break plus the directive's leaves a blank line. Inserted text is not
    // searched again: the directive from nested.glsl survives. Comments are not recognised, so a
    // missing file named inside one still fails. The "##include" row names a missing file, so any
    // attempt to expand it would show as a failure.
    const ExpansionCase cases[] = {
        {"no number sign", "void main() {\n  x = 1;\n}\n", true, "void main() {\n  x = 1;\n}\n"},
        {"other directives", "#version 410 core\n#define A 1\n#ifdef A\n#endif\n", true,
         "#version 410 core\n#define A 1\n#ifdef A\n#endif\n"},
        {"expansion keeps the line break", "a\n#include \"light.glsl\"\nb", true, "a\nvec3 light();\n\nb"},
        {"text after the closing quote stays", "#include \"light.glsl\" // x\n", true, "vec3 light();\n // x\n"},
        {"inside a line comment", "// #include \"light.glsl\"\n", true, "// vec3 light();\n\n"},
        {"twice", "#include \"empty.glsl\"#include \"sub/deep.glsl\"#include \"sub/deep.glsl\"", true, "deepdeep"},
        {"two spaces", "#include  \"light.glsl\"", true, "#include  \"light.glsl\""},
        {"tab", "#include\t\"light.glsl\"", true, "#include\t\"light.glsl\""},
        {"angle bracket", "#include <light.glsl>", true, "#include <light.glsl>"},
        {"capital I", "#Include \"light.glsl\"", true, "#Include \"light.glsl\""},
        {"double number sign", "##include \"missing.glsl\"", true, "##include \"missing.glsl\""},
        {"included directive left as written", "#include \"nested.glsl\"", true, "#include \"light.glsl\"\n"},
        {"empty include", "a#include \"empty.glsl\"b", true, "ab"},
        {"unterminated prefix", "x #inclu", true, "x #inclu"},
        {"unterminated name", "x #include \"light.gl", true, "x #include \"light.gl"},
        {"missing file", "#include \"missing.glsl\"", false, kUnchanged},
        {"failing include inside a comment", "/* #include \"missing.glsl\" */", false, kUnchanged},
        {"absolute name", "#include \"/etc/hostname\"", false, kUnchanged},
        {"parent component", "#include \"../secret.txt\"", false, kUnchanged},
        {"parent component further in", "#include \"sub/../../secret.txt\"", false, kUnchanged},
        {"backslash parent component", "#include \"sub\\..\\..\\secret.txt\"", false, kUnchanged},
        {"empty name names the directory", "#include \"\"", false, kUnchanged},
    };
    for (const ExpansionCase& testCase : cases) {
        // Filled beforehand so that a failing row shows the output was not touched, rather than
        // merely left empty.
        std::string output = kUnchanged;
        EXPECT_EQ(preprocessor.preprocess(testCase.input, output), testCase.succeeds) << testCase.description;
        EXPECT_EQ(output, testCase.output) << testCase.description;
    }
}

TEST_F(CShaderPreprocessorTest, ExpandsInPlace) {
    std::string text = "#version 410 core\n#include \"light.glsl\"\nvoid main() {}\n";
    ASSERT_TRUE(preprocessor.preprocess(text, text));
    EXPECT_EQ(text, "#version 410 core\n#line 1 1\nvec3 light();\n#line 2 0\n\nvoid main() {}\n");
}

TEST_F(CShaderPreprocessorTest, MarksTheLinesOfIncludesThatStartALineAfterTheVersion) {
    // deep.glsl gets number 1 and keeps it when included again, while light.glsl gets 2. "deep"
    // needs an added line break so that the next #line starts a line; light.glsl brings its own.
    // Within a line no marker can be placed, as a preprocessor directive has to be the first thing
    // on its line.
    const ExpansionCase cases[] = {
        {"numbered in order of first appearance, text after the quote on the directive's line",
         "#version 410 core\n#include \"sub/deep.glsl\"\n  #include \"light.glsl\" // x\n#include \"sub/deep.glsl\"\n",
         true,
         "#version 410 core\n#line 1 1\ndeep\n#line 2 0\n\n  #line 1 2\nvec3 light();\n#line 3 0\n // x\n"
         "#line 1 1\ndeep\n#line 4 0\n\n"},
        {"within a line: unmarked", "#version 410 core\nfloat x = #include \"sub/deep.glsl\";\n", true,
         "#version 410 core\nfloat x = deep;\n"},
        {"before the version: unmarked", "#include \"light.glsl\"\n#version 410 core\n", true,
         "vec3 light();\n\n#version 410 core\n"},
    };
    for (const ExpansionCase& testCase : cases) {
        std::string output;
        std::vector<std::string> included;
        EXPECT_EQ(preprocessor.preprocess(testCase.input, output, included), testCase.succeeds) << testCase.description;
        EXPECT_EQ(output, testCase.output) << testCase.description;
    }
}

TEST_F(CShaderPreprocessorTest, FailureLogsThePathAndLeavesTheTextUnchanged) {
    LogCapture log;
    std::string text = "#include \"light.glsl\"\n#include \"missing.glsl\"\n#include \"other.glsl\"\n";
    const std::string original = text;

    EXPECT_FALSE(preprocessor.preprocess(text, text));

    // The first include could be expanded, yet none of it may show in the text once the second one
    // fails.
    EXPECT_EQ(text, original);
    EXPECT_TRUE(
        log.contains("Error", "CShaderPreprocessor::preprocess", "Failed to open include file include/missing.glsl."))
        << log.dump();
    // other.glsl does not exist either, so the absence of its message proves that work stops at
    // the first failure.
    EXPECT_FALSE(log.containsMessage("Failed to open include file include/other.glsl.")) << log.dump();
}

TEST_F(CShaderPreprocessorTest, EscapingNameFailsWithTheUsualMessage) {
    LogCapture log;
    std::string text;
    EXPECT_FALSE(preprocessor.preprocess("#include \"../secret.txt\"", text));
    EXPECT_TRUE(
        log.contains("Error", "CShaderPreprocessor::preprocess", "Failed to open include file include/../secret.txt."))
        << log.dump();
}

TEST_F(CShaderPreprocessorTest, ReportsEveryIncludeFileItTriedButNoRefusedName) {
    std::string text = "#include \"light.glsl\"\n#include \"../secret.txt\"\n";
    std::vector<std::string> included;
    EXPECT_FALSE(preprocessor.preprocess(text, text, included));
    EXPECT_EQ(included, (std::vector<std::string>{"include/light.glsl"}));

    // The missing file is listed because it was tried; empty.glsl comes after the failure and is
    // not reached.
    text = "#include \"sub/deep.glsl\" #include \"missing.glsl\" #include \"empty.glsl\"";
    included.clear();
    EXPECT_FALSE(preprocessor.preprocess(text, text, included));
    EXPECT_EQ(included, (std::vector<std::string>{"include/sub/deep.glsl", "include/missing.glsl"}));
}

} // namespace
