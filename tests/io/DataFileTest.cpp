#include "io/DataFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using testing_support::ScopedTempDir;

namespace {

struct SFileCase {
    const char* name;
    const char* path;
    EDataFileCheck expected;
};

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory.writeFile("scene.json", "{}");
        directory.writeFile("large.ini", std::string(dataFileLimit(EDataFileKind::Configuration).maxBytes + 1, 'x'));
        std::filesystem::create_directory("folder");
        std::filesystem::create_symlink("/dev/zero", "zero-link.json");
        ASSERT_EQ(mkfifo("fifo.json", 0600), 0);
    }

    ScopedTempDir directory;
};

TEST_F(DataFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const SFileCase cases[] = {
        {"regular", "scene.json", EDataFileCheck::Readable},
        {"missing", "absent.json", EDataFileCheck::Missing},
        {"directory", "folder", EDataFileCheck::Refused},
        {"device", "/dev/zero", EDataFileCheck::Refused},
        {"link to a device", "zero-link.json", EDataFileCheck::Refused},
        {"fifo, which would block", "fifo.json", EDataFileCheck::Refused},
    };
    for (const SFileCase& fileCase : cases) {
        std::string content = "untouched";
        std::string refusal;
        EXPECT_EQ(readDataFile(fileCase.path, EDataFileKind::Scene, content, refusal), fileCase.expected)
            << fileCase.name;
        if (fileCase.expected == EDataFileCheck::Readable) {
            EXPECT_EQ(content, "{}");
        } else {
            EXPECT_EQ(content, "untouched") << fileCase.name;
        }
        if (fileCase.expected == EDataFileCheck::Refused) {
            EXPECT_EQ(refusal, "The scene file " + std::string(fileCase.path) +
                                   " is not a regular file; only regular files of at most 256 MB are read as scene "
                                   "files.")
                << fileCase.name;
        }
    }
}

TEST_F(DataFileTest, AFileAboveItsKindsLimitIsRefusedWithItsSize) {
    std::string content;
    std::string refusal;
    EXPECT_EQ(readDataFile("large.ini", EDataFileKind::Configuration, content, refusal), EDataFileCheck::Refused);
    EXPECT_EQ(refusal, "The configuration file large.ini has 1048577 bytes; only regular files of at most 1 MB are "
                       "read as configuration files.");
    EXPECT_EQ(readDataFile("large.ini", EDataFileKind::Scene, content, refusal), EDataFileCheck::Readable);
}

} // namespace
