/*
 * Checks the gate that data files and images pass before they are used. Reading a file gives one
 * of three outcomes, readable, missing or refused, depending on the type of file and on a size
 * limit that belongs to the kind of data. The image check works on numbers alone, comparing width
 * and height with a side limit and a pixel budget. Refusal texts are compared in full.
 */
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
        // One byte above the limit for configuration files, the smallest size that has to be
        // refused.
        directory.writeFile("large.ini", std::string(dataFileLimit(EDataFileKind::Configuration).maxBytes + 1, 'x'));
        std::filesystem::create_directory("folder");
        // Reading /dev/zero does not end, and opening a fifo for reading waits for a writer, so a
        // reader that opened these without checking the type first would hang the test instead of
        // failing it.
        std::filesystem::create_symlink("/dev/zero", "zero-link.json");
        ASSERT_EQ(mkfifo("fifo.json", 0600), 0);
    }

    ScopedTempDir directory;
};

TEST_F(DataFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    // A link is judged by its target, hence the refusal of a name that ends in .json but leads to
    // a device.
    const SFileCase cases[] = {
        {"regular", "scene.json", EDataFileCheck::Readable},
        {"missing", "absent.json", EDataFileCheck::Missing},
        {"directory", "folder", EDataFileCheck::Refused},
        {"device", "/dev/zero", EDataFileCheck::Refused},
        {"link to a device", "zero-link.json", EDataFileCheck::Refused},
        {"fifo, which would block", "fifo.json", EDataFileCheck::Refused},
    };
    for (const SFileCase& fileCase : cases) {
        // Content must change only when the file was readable; the marker text reveals any write
        // on the other two outcomes.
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
                                   " is not a regular file; only regular files of at most 64 MB are read as scene "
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
    // The same 1048577 bytes pass as a scene, whose limit is 64 MB, so the limit follows the kind
    // asked for and not the file name.
    EXPECT_EQ(readDataFile("large.ini", EDataFileKind::Scene, content, refusal), EDataFileCheck::Readable);
}

TEST(ImageSizeTest, AnImageMustFitTheTextureLimitAndThePixelBudget) {
    // An empty refusal marks a size that is accepted. 8192 x 8192 is exactly the budget of
    // 67108864 pixels, so the budget itself is allowed. The last row raises the side limit to
    // 1048576 so that 60000 x 60000 can only fail on the budget.
    struct {
        std::uint64_t width, height, maxTextureSize;
        const char* refusal;
    } const cases[] = {
        {1, 1, 16384, ""},
        {8192, 8192, 16384, ""},
        {0, 4, 16384, "The image file a.png has no pixels (0x4)."},
        {16385, 1, 16384, "The image file a.png is 16385x1 pixels; textures here take at most 16384 pixels a side."},
        {60000, 60000, 1u << 20,
         "The image file a.png is 60000x60000 pixels, more than the budget of 67108864 pixels for one image."},
    };
    for (const auto& imageCase : cases) {
        std::string refusal;
        EXPECT_EQ(checkImageSize("a.png", imageCase.width, imageCase.height, imageCase.maxTextureSize, refusal),
                  *imageCase.refusal == 0);
        EXPECT_EQ(refusal, imageCase.refusal);
    }
}

} // namespace
