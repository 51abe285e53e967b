/*
 * Decodes a JPEG from the assimp sample models, which has to be installed at the path below, and
 * altered copies of it. The copies change the name, the size in the header or the length, to show
 * that content decides the format and that failures name the file.
 */
#include "resource/core/ImageFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using testing_support::ScopedTempDir;

namespace {

const std::string kJpeg = "/usr/share/assimp/models/OBJ/SpiderTex.jpg";

// The JPEG with the size in its start-of-frame header replaced.
std::string withFrameSize(std::string jpeg, unsigned width, unsigned height) {
    // Looks for a marker FF Cx other than FF C4, which is a Huffman table. After the marker come
    // two length bytes and one precision byte, so height starts at i + 5 and width at i + 7, high
    // byte first: 60000 is stored as EA 60. The loop bound keeps i + 8 inside the string.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (static_cast<unsigned char>(jpeg[i + 1]) & 0xF0) == 0xC0 &&
            static_cast<unsigned char>(jpeg[i + 1]) != 0xC4) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

class JpegFileTest : public ::testing::Test {
protected:
    ScopedTempDir dir;
    std::string jpeg = testing_support::readFile(kJpeg);
    SImageData image;
    std::string error;
};

TEST_F(JpegFileTest, DecodedInEveryLayoutWhateverTheFileIsCalled) {
    dir.writeFile("spider.png", jpeg);
    // The image object is reused for each layout, so a decode has to replace the earlier pixels
    // rather than add to them.
    for (const EColorFormat format : {EColorFormat::R, EColorFormat::RGB, EColorFormat::RGBA}) {
        ASSERT_EQ(decodeImageFile("spider.png", format, image, error), EImageFileResult::Decoded) << error;
        EXPECT_GT(image.width, 1u);
        // The value of the format enumerator serves as the number of bytes per pixel, and rows
        // carry no padding.
        EXPECT_EQ(image.pixels.size(),
                  static_cast<std::size_t>(image.width) * image.height * static_cast<std::size_t>(format));
    }
}

TEST_F(JpegFileTest, SizeBeyondTheLimitsIsRefusedFromTheHeader) {
    // Only the header claims the huge size; the compressed data is still that of the original
    // picture.
    dir.writeFile("huge.jpg", withFrameSize(jpeg, 60000, 60000));

    EXPECT_EQ(decodeImageFile("huge.jpg", EColorFormat::RGB, image, error), EImageFileResult::DecodeFailed);

    EXPECT_NE(error.find("The image file huge.jpg is 60000x60000 pixels"), std::string::npos) << error;
    EXPECT_TRUE(image.pixels.empty());
}

TEST_F(JpegFileTest, TruncatedFileFailsWithTheFileNamed) {
    dir.writeFile("cut.jpg", jpeg.substr(0, 200));

    EXPECT_EQ(decodeImageFile("cut.jpg", EColorFormat::RGB, image, error), EImageFileResult::DecodeFailed);

    EXPECT_NE(error.find("cut.jpg"), std::string::npos) << error;
}

} // namespace
