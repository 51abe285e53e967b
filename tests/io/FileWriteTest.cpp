/*
 * Checks that a file is replaced as a whole or not at all. The first test overwrites an existing
 * file and looks for a leftover temporary; the second provokes three failures and compares the
 * reason text and the directory's content afterwards.
 */
#include "io/FileWrite.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using testing_support::readFile;
using testing_support::ScopedTempDir;

namespace {

TEST(FileWriteTest, AWrittenFileReplacesTheOldOneAndLeavesNoTemporaryFile) {
    const ScopedTempDir directory;
    directory.writeFile("out.csv", "old");
    std::string error;
    ASSERT_TRUE(canWriteFile("out.csv", error)) << error;
    ASSERT_TRUE(writeFileReplacing("out.csv", "a,b\n1,2\n", error)) << error;
    EXPECT_EQ(readFile("out.csv"), "a,b\n1,2\n");
    EXPECT_FALSE(std::filesystem::exists("out.csv.partial"));
}

TEST(FileWriteTest, WritesThatCannotSucceedFailWithTheReasonAndLeaveNothing) {
    const ScopedTempDir directory;
    std::filesystem::create_directory("folder");
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"folder", "it is a folder"},
        {"missing/out.csv", "No such file or directory"},
        {"out.csv", "File too large"},
    };
    // A file size limit makes the third write fail part-way, as a full disk does.
    const std::string content(64 * 1024, 'x');
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // The content is 65536 bytes, so a limit of 1024 stops the write after it has begun. Keeping
    // the hard limit lets the old soft limit be restored later.
    const rlimit small{1024, previous.rlim_max};
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with "File too
    // large" instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    for (const auto& writeCase : cases) {
        std::string error;
        EXPECT_FALSE(writeFileReplacing(writeCase.path, content, error)) << writeCase.path;
        EXPECT_EQ(error, writeCase.reason) << writeCase.path;
    }
    // Limit and signal handler hold for the whole process, so both are put back before other tests
    // write files.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(std::filesystem::directory_iterator(".")->path().filename(), "folder");
    // Exactly one entry, the folder made above: neither out.csv nor a partly written temporary
    // file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

} // namespace
