/*
 * Draws two-coloured frames into a window, has CWindowImageWriter save them as PNG and decodes the
 * files to check format, size and orientation. GL counts rows from the bottom and the image from
 * the top, so one quarter in another colour is enough to reveal a flip. The tests don't swap
 * buffers between drawing and writing, because the back buffer's content is undefined after a
 * swap.
 */
#include "graphics/window/CWindowImageWriter.h"

#include "graphics/window/CGlfwWindow.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <epoxy/gl.h>

#include <chrono>
#include <thread>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// A row takes 61 * 3 = 183 bytes, while GL's default pack alignment of 4 makes it 184, so padding
// left in would shift the colours of later rows.
constexpr int kWidth = 61; // odd, so that rows of RGB bytes are not a multiple of four
constexpr int kHeight = 40;

struct SRgb {
    unsigned char r, g, b;
    bool operator==(const SRgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

class CWindowImageWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Re-opening the X display right after glfwTerminate fails now and then under Xvfb.
        for (int attempt = 0; attempt < 20 && glfwInit() == GLFW_FALSE; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(window.init(kWidth, kHeight, "writer", false));
    }

    void TearDown() override {
        if (window.getGlfwWindow() != nullptr) {
            glfwDestroyWindow(window.getGlfwWindow());
        }
    }

    // The whole window in one colour, and its top-left quarter in another.
    void draw(const SRgb& background, const SRgb& topLeft) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        clear(background);
        glEnable(GL_SCISSOR_TEST);
        // The scissor also limits glClear. Its origin is at the bottom left, so y from 20 to 40 is
        // the upper half; x covers columns 0 to 29.
        glScissor(0, kHeight / 2, kWidth / 2, kHeight - kHeight / 2);
        clear(topLeft);
        glDisable(GL_SCISSOR_TEST);
    }

    static void clear(const SRgb& colour) {
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static SRgb pixel(const std::vector<unsigned char>& image, unsigned int x, unsigned int y) {
        // Three bytes per pixel without row padding: (30, 20) starts at (20 * 61 + 30) * 3 = 3750.
        const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return {image[at], image[at + 1], image[at + 2]};
    }

    CGlfwWindow window;
};

TEST_F(CWindowImageWriterTest, WritesTheBackBufferAsRgbWithTheTopRowFirst) {
    const ScopedTempDir directory;
    CWindowImageWriter writer;
    const SRgb blue{0, 0, 255};
    const SRgb red{255, 0, 0};
    const SRgb green{0, 255, 0};

    draw(blue, red);
    ASSERT_TRUE(writer.write(window, "first.png"));
    // The same writer again: each file holds its own frame.
    draw(green, blue);
    ASSERT_TRUE(writer.write(window, "second.png"));

    for (const auto& [file, background, topLeft] : {std::tuple{"first.png", blue, red}, {"second.png", green, blue}}) {
        std::vector<unsigned char> png;
        ASSERT_EQ(lodepng::load_file(png, file), 0u);
        lodepng::State state;
        // Asks the decoder for three bytes per pixel, as pixel() expects, instead of its default
        // RGBA. info_png still tells what the file itself holds.
        state.info_raw.colortype = LCT_RGB;
        std::vector<unsigned char> image;
        unsigned int width = 0;
        unsigned int height = 0;
        ASSERT_EQ(lodepng::decode(image, width, height, state, png), 0u) << file;
        EXPECT_EQ(state.info_png.color.colortype, LCT_RGB) << file;
        EXPECT_EQ(state.info_png.color.bitdepth, 8u) << file;
        ASSERT_EQ(width, static_cast<unsigned int>(kWidth));
        ASSERT_EQ(height, static_cast<unsigned int>(kHeight));
        EXPECT_TRUE(pixel(image, 0, 0) == topLeft) << file;
        // The quarter spans columns 0 to 29 and rows 0 to 19, so (29, 19) is its last pixel and
        // (30, 20) the first beyond both edges. If the image were upside down, the bottom-left
        // pixel would have the quarter's colour.
        EXPECT_TRUE(pixel(image, kWidth / 2 - 1, kHeight / 2 - 1) == topLeft) << file;
        EXPECT_TRUE(pixel(image, kWidth / 2, kHeight / 2) == background) << file;
        EXPECT_TRUE(pixel(image, 0, kHeight - 1) == background) << file;
        EXPECT_TRUE(pixel(image, kWidth - 1, 0) == background) << file;
    }
}

TEST_F(CWindowImageWriterTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    const ScopedTempDir directory;
    CWindowImageWriter writer;
    LogCapture log;
    draw({0, 0, 0}, {255, 255, 255});
    // The writer does not create the absent directory. Comparing the whole dump also proves that
    // nothing else was logged.
    EXPECT_FALSE(writer.write(window, "missing/frame.png"));
    EXPECT_EQ(log.dump(), "Error|CWindowImageWriter::write|Failed to write image file missing/frame.png: No such file "
                          "or directory.\n");
}

} // namespace
