/*
 * Checks how images are decoded, converted, cached and refused, by loading small PNG files through
 * a real manager and reading the pixels back by id. Tests write and load their files under the
 * same bare names, so they rely on the temporary directory being the current one. The fixture
 * builds the manager after the log capture, which lets a test compare everything the manager logs
 * as exact text. Helpers build the inputs that a plain encoder call does not give: a palette image
 * and one with a damaged chunk spliced in.
 */
#include "resource/core/CResourceManager.h"

#include "resource/core/PngFixture.h"
#include "resource/core/RecordingListener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <utility>

using resource_testing::RecordingListener;
using resource_testing::writeRgbPng;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

const char* const kFunction = "CResourceManager::loadImage";

// Uses EXPECT because ASSERT only works in functions that return void. A failed lookup is
// therefore reported, and the calling test carries on with its own comparisons.
SImageData imageOf(const IResourceManager& manager, ResourceId id) {
    SImageData image;
    EXPECT_TRUE(manager.getImage(id, image.pixels, image.width, image.height, image.colorFormat));
    return image;
}

// Two pixels, opaque red and half-transparent blue, stored through a palette.
bool writePalettePng(const std::string& file) {
    lodepng::State state;
    // With auto_convert on, the encoder picks a colour type itself, and the palette layout set
    // below might never reach the file.
    state.encoder.auto_convert = 0;
    state.info_png.color.colortype = LCT_PALETTE;
    state.info_png.color.bitdepth = 8;
    lodepng_palette_add(&state.info_png.color, 255, 0, 0, 255);
    lodepng_palette_add(&state.info_png.color, 0, 0, 255, 128);
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    std::vector<std::uint8_t> png;
    return lodepng::encode(png, rgba, 2, 1, state) == 0 && lodepng::save_file(png, file) == 0;
}

// Bit depth and colour type as the file stores them, so that a fixture proves it is what its name says.
std::pair<int, int> storedLayout(const std::string& file) {
    const std::string png = testing_support::readFile(file);
    // The signature takes 8 bytes, the chunk length and type 4 each, and width and height 4 each,
    // so the bit depth is at offset 24 and the colour type at 25. A file too short for that gives
    // a pair that no expected layout equals.
    return png.size() > 25 ? std::pair<int, int>(png[24], png[25]) : std::pair<int, int>(-1, -1);
}

// A PNG chunk of the given type and data with its CRC.
std::vector<unsigned char> makeChunk(const std::string& type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> chunk;
    // PNG numbers are big-endian, so the highest byte goes first. The length counts the data
    // alone, without type or CRC.
    for (const int shift : {24, 16, 8, 0}) {
        chunk.push_back(static_cast<unsigned char>(data.size() >> shift));
    }
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers type and data but not the four length bytes, hence the start at index 4.
    const unsigned crc = lodepng_crc32(&chunk[4], chunk.size() - 4);
    for (const int shift : {24, 16, 8, 0}) {
        chunk.push_back(static_cast<unsigned char>(crc >> shift));
    }
    return chunk;
}

// A 2x1 RGB image with a colour profile whose compressed data cannot be inflated, right after the header.
std::vector<unsigned char> pngWithBrokenColourProfile() {
    std::vector<unsigned char> png;
    EXPECT_EQ(lodepng::encode(png, std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}, 2, 1, LCT_RGB, 8), 0u);
    // The signature is 8 bytes; the header chunk has 13 bytes of data plus 12 for length, type and
    // CRC. The insertion point is thus 33, since the header must stay the first chunk.
    const std::size_t afterHeader = 8 + 12 + 13;
    const std::vector<unsigned char> profile = {'i', 'c', 'c', 0, 0, 0x78, 0x9c, 0xff, 0xff, 0xff, 0xff, 0xff};
    const std::vector<unsigned char> chunk = makeChunk("iCCP", profile);
    png.insert(png.begin() + afterHeader, chunk.begin(), chunk.end());
    return png;
}

class CResourceManagerImageTest : public ::testing::Test {
protected:
    ScopedTempDir dir;
    LogCapture log;
    CResourceManager manager;
};

TEST_F(CResourceManagerImageTest, ConvertsToTheRequestedLayout) {
    ASSERT_TRUE(writePalettePng("palette.png"));
    // 16 bits per channel, big-endian: 0x1234, 0x5678, 0x9abc.
    ASSERT_EQ(
        lodepng::encode("deep.png", std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}, 1, 1, LCT_RGB, 16),
        0u);
    ASSERT_EQ(
        lodepng::encode("alpha.png", std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80}, 2, 1, LCT_RGBA, 8), 0u);
    ASSERT_TRUE(writeRgbPng("colour.png", {200, 100, 50}));
    // Without these checks an encoder that chose another layout would leave the conversions below
    // untested while they still passed.
    ASSERT_EQ(storedLayout("palette.png"), std::make_pair(8, static_cast<int>(LCT_PALETTE)));
    ASSERT_EQ(storedLayout("deep.png"), std::make_pair(16, static_cast<int>(LCT_RGB)));
    ASSERT_EQ(storedLayout("alpha.png"), std::make_pair(8, static_cast<int>(LCT_RGBA)));
    // Each case shows one conversion rule. Sixteen-bit channels keep their high byte (0x1234
    // becomes 0x12) and gain an opaque alpha, dropping alpha leaves the colours unblended (10, 20,
    // 30, 40 becomes 10, 20, 30), and R takes the red channel, 200, not a brightness mix.
    const struct {
        const char* file;
        EColorFormat format;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"palette.png", EColorFormat::RGBA, {255, 0, 0, 255, 0, 0, 255, 128}},
        {"deep.png", EColorFormat::RGBA, {0x12, 0x56, 0x9a, 255}},
        {"alpha.png", EColorFormat::RGB, {10, 20, 30, 50, 60, 70}},
        {"colour.png", EColorFormat::R, {200}},
    };
    for (const auto& testCase : cases) {
        const SImageData image = imageOf(manager, manager.loadImage(testCase.file, testCase.format));
        EXPECT_EQ(image.pixels, testCase.pixels) << testCase.file;
        EXPECT_EQ(image.colorFormat, testCase.format) << testCase.file;
        // The enum value doubles as the number of bytes per pixel: 1 for R, 3 for RGB and 4 for
        // RGBA. Renumbering the enum would break this size rule.
        EXPECT_EQ(image.pixels.size(), image.width * image.height * static_cast<std::size_t>(testCase.format));
    }
}

TEST_F(CResourceManagerImageTest, FirstByteIsTheTopLeftPixel) {
    // Rows top to bottom: red, green / blue, white.
    ASSERT_TRUE(writeRgbPng("grid.png", {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, 2, 2));

    const SImageData image = imageOf(manager, manager.loadImage("grid.png", EColorFormat::RGB));

    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
}

TEST_F(CResourceManagerImageTest, UnknownFormatsAreRefusedBeforeTheFileIsRead) {
    ASSERT_TRUE(writeRgbPng("present.png"));
    // These codes lie around the valid values 1, 3 and 4. The missing and the present file must
    // give the same single message, which shows that the format is checked before the file is
    // opened.
    for (const int code : {0, 2, 5}) {
        for (const char* file : {"missing.png", "present.png"}) {
            log.clear();
            EXPECT_EQ(manager.loadImage(file, static_cast<EColorFormat>(code)), -1);
            EXPECT_EQ(log.dump(), std::string("Error|") + kFunction +
                                      "|Unknown color format encountered while loading image file " + file + ".\n");
        }
    }
}

TEST_F(CResourceManagerImageTest, CachedByNameOnlyAndRetriedAfterFailure) {
    RecordingListener listener;
    manager.addResourceListener(&listener);

    EXPECT_EQ(manager.loadImage("late.png", EColorFormat::RGB), -1);
    EXPECT_TRUE(
        log.contains("Error", kFunction,
                     std::string("An error occured while decoding the image file late.png: ") + lodepng_error_text(78)))
        << log.dump();
    ASSERT_TRUE(writeRgbPng("late.png"));
    dir.writeFile("broken.png", "not a png");
    EXPECT_EQ(manager.loadImage("broken.png", EColorFormat::RGB), -1);

    // Neither failure was cached or used up an id: the file that was missing now loads, and it
    // gets id 0.
    const ResourceId id = manager.loadImage("late.png", EColorFormat::RGB);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(manager.loadImage("late.png", EColorFormat::R), id);
    // Format 2 is refused for a new file, yet here it returns the cached id, so the lookup by name
    // comes before the format check. The stored image keeps the layout of its first load.
    EXPECT_EQ(manager.loadImage("late.png", static_cast<EColorFormat>(2)), id);
    EXPECT_EQ(imageOf(manager, id).colorFormat, EColorFormat::RGB);
    EXPECT_EQ(listener.notifications.size(), 1u);
}

TEST_F(CResourceManagerImageTest, ChunksThatDoNotDecideThePixelsAreIgnored) {
    std::vector<unsigned char> png = pngWithBrokenColourProfile();
    std::vector<std::uint8_t> decoded;
    unsigned width = 0;
    unsigned height = 0;
    // Proves the fixture: a default decode, which also reads the profile, must fail, or the
    // successful load below would show nothing.
    ASSERT_NE(lodepng::decode(decoded, width, height, png, LCT_RGB, 8), 0u) << "the profile must be broken";
    ASSERT_EQ(lodepng::save_file(png, "profile.png"), 0u);

    const SImageData image = imageOf(manager, manager.loadImage("profile.png", EColorFormat::RGB));
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(log.dump(), "");

    // The pixel chunks are still checked: a wrong CRC at the end of the image data fails the load.
    png[png.size() - 13] ^= 0xff;
    ASSERT_EQ(lodepng::save_file(png, "broken.png"), 0u);
    EXPECT_EQ(manager.loadImage("broken.png", EColorFormat::RGB), -1);
    EXPECT_EQ(log.dump(), std::string("Error|") + kFunction +
                              "|An error occured while decoding the image file broken.png: " + lodepng_error_text(57) +
                              "\n");
}

} // namespace
