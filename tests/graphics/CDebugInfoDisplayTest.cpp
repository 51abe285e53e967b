/*
 * Checks the on-screen debug overlay at two levels. The layout tests call addText alone and
 * compare the vertex positions and texture coordinates it appends. The others draw into an
 * offscreen target cleared to grey and read pixels back, so a darkened box, a white glyph and
 * untouched background are told apart by their red value. The overlay's files have to be in the
 * temporary directory before the display is constructed, because construction loads them, and a
 * RenderTarget has to exist before draw, which draws into the bound framebuffer.
 */
#include "graphics/CDebugInfoDisplay.h"

#include "graphics/CDebugInfo.h"
#include "resource/core/CResourceManager.h"

#include "support/GLCallCounter.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedGLCallCounter;
using testing_support::ScopedTempDir;

namespace {

int errorCount(const LogCapture& capture) {
    int count = 0;
    for (const auto& entry : capture.entries()) {
        count += entry.level == "Error" ? 1 : 0;
    }
    return count;
}

// Positions and texture coordinates of the six vertices of one glyph quad, in the order addText appends them.
std::vector<float> quadPositions(float x0, float x1, float bottom, float top) {
    // Both triangles, top left - bottom left - top right and bottom right - top right - bottom
    // left, run counter-clockwise with y pointing up. Another order could turn a triangle into a
    // back face, which the drawing tests cull.
    return {x0, top, x0, bottom, x1, top, x1, bottom, x1, top, x0, bottom};
}

// The atlas has 16 columns and 16 rows, and v grows downwards from the top row. For '4', code 52,
// the column is 52 % 16 = 4 and the row 52 / 16 = 3, so u starts at 0.25 and v at 0.1875.
std::vector<float> glyphTexCoords(unsigned code) {
    const float uLeft = static_cast<float>(code % 16) / 16.0f;
    const float vTop = static_cast<float>(code / 16) / 16.0f;
    const float uRight = uLeft + 1.0f / 16.0f;
    const float vBottom = vTop + 1.0f / 16.0f;
    return {uLeft, vTop, uLeft, vBottom, uRight, vTop, uRight, vBottom, uRight, vTop, uLeft, vBottom};
}

// A quad takes 12 floats, six vertices of two coordinates, so quad 1 is elements 12 to 23. The
// vector must hold at least firstQuad + 1 quads, as nothing is checked here.
std::vector<float> slice(const std::vector<float>& values, std::size_t firstQuad) {
    return {values.begin() + static_cast<std::ptrdiff_t>(firstQuad * 12),
            values.begin() + static_cast<std::ptrdiff_t>((firstQuad + 1) * 12)};
}

TEST(CDebugInfoDisplayLayoutTest, EmptyTextAddsNothingAndEachCharacterSixVertices) {
    // The vectors start with unrelated values, so the test can tell appending from overwriting.
    std::vector<float> positions{1.0f, 2.0f};
    std::vector<float> texCoords{3.0f, 4.0f};
    CDebugInfoDisplay::addText("", 0, 0, 12, positions, texCoords);
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(texCoords.size(), 2u);

    CDebugInfoDisplay::addText("abc", 0, 0, 12, positions, texCoords);
    EXPECT_EQ(positions.size(), 2u + 3 * 6 * 2);
    EXPECT_EQ(texCoords.size(), 2u + 3 * 6 * 2);
    EXPECT_EQ(positions[0], 1.0f) << "earlier contents are kept";
}

TEST(CDebugInfoDisplayLayoutTest, TwoCharacterValueInFirstRowSpansItsCells) {
    std::vector<float> positions;
    std::vector<float> texCoords;
    // At size 12 a character advances 12 * 6 / 10 = 7, hence the cells 650 to 657 and 657 to 664.
    // The y given is the bottom edge, and the top is 588 + 12 = 600. These are whole numbers that
    // a float holds exactly, so comparing with == works.
    CDebugInfoDisplay::addText("42", 650, 588, 12, positions, texCoords);
    ASSERT_EQ(positions.size(), 24u);
    EXPECT_EQ(slice(positions, 0), quadPositions(650, 657, 588, 600));
    EXPECT_EQ(slice(positions, 1), quadPositions(657, 664, 588, 600));
    EXPECT_EQ(slice(texCoords, 0), glyphTexCoords('4'));
    EXPECT_EQ(slice(texCoords, 1), glyphTexCoords('2'));
}

TEST(CDebugInfoDisplayLayoutTest, TextureCoordinatesFollowTheAtlasGrid) {
    std::vector<float> positions;
    std::vector<float> texCoords;
    CDebugInfoDisplay::addText("A", 0, 0, 12, positions, texCoords);
    // 'A' is 65: column 1, row 4 from the top of the atlas.
    const std::vector<float> expected{0.0625f, 0.25f,   0.0625f, 0.3125f, 0.125f,  0.25f,
                                      0.125f,  0.3125f, 0.125f,  0.25f,   0.0625f, 0.3125f};
    // The numbers are written out instead of taken from glyphTexCoords, so a mistake in that
    // helper cannot hide one in addText.
    EXPECT_EQ(texCoords, expected);
}

TEST(CDebugInfoDisplayLayoutTest, BytesOutsideAsciiAreDrawnAsQuestionMarks) {
    std::vector<float> positions;
    std::vector<float> texCoords;
    // The first two bytes are one accented letter in UTF-8 and give two question marks, because
    // the text is handled byte by byte. 0x7F is the last ASCII code and keeps its own cell, 0x80
    // is the first beyond it.
    CDebugInfoDisplay::addText("\xC3\xA9\x7F\x80", 0, 0, 12, positions, texCoords);
    ASSERT_EQ(texCoords.size(), 4u * 12);
    EXPECT_EQ(slice(texCoords, 0), glyphTexCoords('?'));
    EXPECT_EQ(slice(texCoords, 1), glyphTexCoords('?'));
    EXPECT_EQ(slice(texCoords, 2), glyphTexCoords(0x7F));
    EXPECT_EQ(slice(texCoords, 3), glyphTexCoords('?'));
}

TEST(CDebugInfoDisplayLayoutTest, AdvanceIsSixTenthsOfTheSizeRoundedDown) {
    for (const std::uint32_t size : {12u, 10u, 5u}) {
        std::vector<float> positions;
        std::vector<float> texCoords;
        CDebugInfoDisplay::addText("ab", 3, 4, size, positions, texCoords);
        // The multiplication comes first: 12 gives 72 / 10 = 7, 10 gives 6 and 5 gives 3. Dividing
        // 6 by 10 first would give 0 in integers.
        const auto advance = static_cast<float>(size * 6 / 10);
        EXPECT_EQ(slice(positions, 1), quadPositions(3 + advance, 3 + 2 * advance, 4, 4.0f + size)) << size;
    }
}

// A 16 x 16 atlas of 4 x 4 texel cells in which only the glyph of 'W' is covered (opaque white), so a drawn 'W'
// shows as white and every other character leaves the background visible.
std::string fontWithOnly(char covered) {
    constexpr unsigned cell = 4;
    constexpr unsigned size = 16 * cell;
    std::vector<unsigned char> pixels(size * size * 4, 0);
    // The cast keeps a char above 127 from becoming a negative index where char is signed. 'W' is
    // 87, so column 7 and row 5, which is texels x 28 to 31 and y 20 to 23.
    const unsigned column = static_cast<unsigned char>(covered) % 16;
    const unsigned row = static_cast<unsigned char>(covered) / 16;
    for (unsigned y = row * cell; y < (row + 1) * cell; ++y) {
        for (unsigned x = column * cell; x < (column + 1) * cell; ++x) {
            // Sets the alpha byte along with the colour; the other texels stay at zero, alpha
            // included, and so have no coverage.
            std::fill_n(pixels.begin() + (y * size + x) * 4, 4, 255);
        }
    }
    std::vector<unsigned char> png;
    lodepng::encode(png, pixels, size, size);
    return {png.begin(), png.end()};
}

std::string fontWithOnlyW() {
    return fontWithOnly('W');
}

// A colour render target of the given size that the overlay draws into instead of the window.
class RenderTarget {
public:
    // Needs a current GL context. The framebuffer is left bound and the viewport set to its size,
    // so whatever is drawn next lands in this target until another one is made or this one is
    // destroyed.
    RenderTarget(GLsizei width, GLsizei height) : width(width), height(height) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
        glViewport(0, 0, width, height);
        // Mid grey leaves room on both sides: black boxes make it darker and white glyphs make it
        // brighter.
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ~RenderTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer);
        glDeleteTextures(1, &texture);
    }
    // A copy would hold the same GL names and delete them a second time.
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Brightest red value along a horizontal run of the canvas, x from x0 to x1 at height y.
    int brightestRedAlong(float x0, float x1, float y) const {
        int brightest = 0;
        // Half-unit steps visit each pixel column of an 800 pixel wide target twice, so a thin
        // glyph stroke is not stepped over. x1 itself is not read.
        for (float x = x0; x < x1; x += 0.5f) {
            brightest = std::max(brightest, redAt(x, y));
        }
        return brightest;
    }

    // Red channel at a point of the 800 x 600 canvas.
    int redAt(float canvasX, float canvasY) const {
        // The canvas point is scaled to the target's pixels, with y counted from the bottom as
        // glReadPixels does: (400, 300) is pixel (500, 250) in a 1000 x 500 target. The pixel
        // comes from the framebuffer bound at that moment, so this target must still be the bound
        // one.
        unsigned char rgba[4] = {};
        glReadPixels(static_cast<GLint>(canvasX / 800.0f * static_cast<float>(width)),
                     static_cast<GLint>(canvasY / 600.0f * static_cast<float>(height)), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba);
        return rgba[0];
    }

private:
    GLsizei width;
    GLsizei height;
    GLuint texture = 0;
    GLuint frameBuffer = 0;
};

constexpr int kUntouched = 128; // the clear colour, 0.5
// 0.5 * (1 - 0.6) = 0.2, and 0.2 * 255 = 51.
constexpr int kDarkened = 51;   // 0.5 behind black at 0.6 opacity
// Room for rounding to 8 bits, small against the 77 steps between the two levels above.
constexpr int kTolerance = 4;

// The display is a local of each test rather than a member: it is made after SetUp, once the test
// has put its files in place, and is gone before TearDown.
class CDebugInfoDisplayTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        // Has to come first, because the GL calls after it need the context that the base class
        // provides.
        GLTest::SetUp();
        // Drawn the way the renderers leave the state: back faces culled, depth test on.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glEnable(GL_DEPTH_TEST);
    }

    // To be called before a display is constructed, since the programs and the font are loaded
    // then. Without the font the two programs still build, which lets a test look at the boxes
    // alone or supply another font.
    void installOverlayData(bool withFont) {
        dir.copyFromSource("data/shader/shader_display_text.ini");
        dir.copyFromSource("data/shader/shader_display_overlay.ini");
        dir.copyFromSource("data/shadersource/overlay");
        if (withFont) {
            dir.writeFile("data/images/font1.png", fontWithOnlyW());
        }
    }

    // Declared before the resource manager and therefore destroyed after it, so the directory
    // outlives the object that reads from it.
    ScopedTempDir dir;
    std::shared_ptr<IResourceManager> resources = std::make_shared<CResourceManager>();
    CDebugInfo info;
};

TEST_F(CDebugInfoDisplayTest, DarkensTheBandsAndDrawsTextAtEveryTargetSize) {
    installOverlayData(true);
    LogCapture capture;
    CDebugInfoDisplay display(resources);
    // The line is shown as "[Info]: WWW": eight characters of 7 units come before the first W,
    // which puts it at x 56 to 63.
    info.onLog("Info", "File.cpp", 1, "Test::f", "WWW");
    info.setValue("FPS", "W");

    struct Size {
        GLsizei width;
        GLsizei height;
    };
    // One canvas unit per pixel, half of that, and a target of another shape. One display serves
    // all three, so it has to follow the size from draw to draw.
    for (const Size size : {Size{800, 600}, Size{400, 300}, Size{1000, 500}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        RenderTarget target(size.width, size.height);
        display.draw(info);

        // "[Info]: WWW" fills the top row of the log band, y 108 to 120; its 'W's start at x 56.
        EXPECT_GT(target.redAt(60, 114), 200) << "glyph of the first W";
        EXPECT_NEAR(target.redAt(3, 114), kDarkened, kTolerance) << "'[' has no coverage";
        EXPECT_NEAR(target.redAt(400, 60), kDarkened, kTolerance) << "log band without text";
        EXPECT_NEAR(target.redAt(790, 5), kDarkened, kTolerance) << "log band, lower right";
        EXPECT_NEAR(target.redAt(400, 300), kUntouched, kTolerance) << "between the boxes";
        EXPECT_NEAR(target.redAt(400, 125), kUntouched, kTolerance) << "just above the log band";
        // One value: the value box covers x 500 to 800, y 588 to 600; the value 'W' sits at x 650 to 657.
        EXPECT_GT(target.redAt(653, 594), 200) << "glyph of the value";
        EXPECT_NEAR(target.redAt(520, 594), kDarkened, kTolerance) << "value box behind the name";
        EXPECT_NEAR(target.redAt(700, 580), kUntouched, kTolerance) << "below the value box";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(errorCount(capture), 0) << capture.dump();
}

TEST_F(CDebugInfoDisplayTest, ShippedFontShowsGlyphsOnlyWhereCharactersAre) {
    installOverlayData(false);
    dir.copyFromSource("data/images/font1.png");
    LogCapture capture;
    CDebugInfoDisplay display(resources);
    // The glyph runs end at 56 + 3 * 7 = 77 and 105 + 3 * 7 = 126. The scans below stay a little
    // inside the blanks, so a soft glyph edge on the border is not counted, and y 114 is the
    // middle of the row.
    info.onLog("Info", "File.cpp", 1, "Test::f", "HHH    HHH");
    RenderTarget target(800, 600);
    display.draw(info);

    // "[Info]: " takes x 0 to 56; then three glyphs, four blanks (x 77 to 105) and three glyphs. Antialiased
    // glyphs reach full white only in places, but stand well above the darkened band everywhere they are.
    EXPECT_GT(target.brightestRedAlong(57, 76, 114), kUntouched);
    EXPECT_NEAR(target.brightestRedAlong(79, 103, 114), kDarkened, kTolerance) << "blanks have no coverage";
    EXPECT_GT(target.brightestRedAlong(106, 126, 114), kUntouched);
    EXPECT_EQ(errorCount(capture), 0) << capture.dump();
}

TEST_F(CDebugInfoDisplayTest, WithoutValuesTheValueBoxHasNoHeight) {
    installOverlayData(true);
    CDebugInfoDisplay display(resources);
    RenderTarget target(800, 600);
    display.draw(info);

    // This point and the next lie in y 588 to 600, the row that a single value would darken.
    EXPECT_NEAR(target.redAt(700, 599), kUntouched, kTolerance);
    EXPECT_NEAR(target.redAt(505, 595), kUntouched, kTolerance);
    EXPECT_NEAR(target.redAt(400, 60), kDarkened, kTolerance) << "the log band is drawn even without lines";
}

TEST_F(CDebugInfoDisplayTest, TimingPageShowsEachPassAsAPartOfTheBarInProportionToItsTime) {
    installOverlayData(true);
    CDebugInfoDisplay display(resources);
    CGpuFrameTimer::SFrameTimes gpu;
    gpu.passes = {{"geometry", 10.0}, {"display", 5.0}};
    // The page only points to the times, so gpu has to live until the last draw that uses the
    // page.
    const STimingPage page{20.0, &gpu, ""};
    RenderTarget target(800, 600);
    display.draw(info);
    EXPECT_NEAR(target.redAt(50, 549), kUntouched, kTolerance) << "no page unless asked for";

    // Drawn over the first frame without clearing. The points read below lie above the log band,
    // which ends at y 120, and left of the value box at x 500, so the first draw left them grey.
    display.draw(info, &page);
    // Four lines (times, two passes, the bar) from the top; the bar's 464 canvas pixels stand for 33.3 ms, from
    // x 8: the first pass reaches x 147, the second x 217.
    const int passRed = 242;
    // Four lines of 12 end at y 552 and the bar takes the 10 below, so y 549 is inside it. At 464
    // / 33.3 units per millisecond, 10 ms are about 139 units and 5 ms about 70.
    EXPECT_NEAR(target.redAt(50, 549), passRed, kTolerance) << "first pass";
    EXPECT_NEAR(target.redAt(200, 549), passRed, kTolerance) << "second pass";
    EXPECT_LT(target.redAt(240, 549), kUntouched) << "after the frame's time: the page's box";
    EXPECT_NEAR(target.redAt(10, 582), passRed, kTolerance) << "swatch beside the first pass";
    EXPECT_LT(target.redAt(470, 590), kUntouched) << "the page's box";
    EXPECT_NEAR(target.redAt(490, 590), kUntouched, kTolerance) << "right of the page's box";
    EXPECT_NEAR(target.redAt(470, 535), kUntouched, kTolerance) << "no line of counts asked for";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The counts go on a line of their own under the bar, inside the page's box.
TEST_F(CDebugInfoDisplayTest, TimingPageShowsTheFrameCountsUnderTheBar) {
    installOverlayData(true);
    CDebugInfoDisplay display(resources);
    CGpuFrameTimer::SFrameTimes gpu;
    gpu.passes = {{"geometry", 10.0}, {"display", 5.0}};
    const STimingPage page{20.0, &gpu, "WWW"};
    RenderTarget target(800, 600);
    display.draw(info, &page);
    // The bar ends 10 canvas pixels below the fourth line, at y 542; the counts' line lies below it.
    EXPECT_NEAR(target.redAt(470, 535), kDarkened, kTolerance) << "the page's box reaches the counts";
    EXPECT_GT(target.redAt(20, 534), kDarkened + 40) << "a glyph of the counts";
    EXPECT_NEAR(target.redAt(470, 520), kUntouched, kTolerance) << "below the counts' line";
}

TEST_F(CDebugInfoDisplayTest, EditsOfItsSourcesAndFontTakeEffectOnReloadAndBrokenOnesKeepTheOld) {
    installOverlayData(true);
    // The interface pointer is cast back to reach reloadFiles; this holds because the fixture
    // creates a CResourceManager.
    const auto manager = std::static_pointer_cast<CResourceManager>(resources);
    CDebugInfoDisplay display(resources);
    info.onLog("Info", "File.cpp", 1, "Test::f", "WWW");
    // Red at a canvas point of a fresh frame with the overlay drawn over it.
    const auto drawnRed = [&](float x, float y) {
        // A new target per call starts from clean grey, so the darkening of earlier frames does
        // not add up.
        const RenderTarget target(800, 600);
        display.draw(info);
        return target.redAt(x, y);
    };
    EXPECT_GT(drawnRed(60, 114), 200) << "a W of the first font";
    dir.writeFile("data/images/font1.png", fontWithOnly('X'));
    manager->reloadFiles({"data/images/font1.png"});
    // The cell of 'W' is now transparent, so what is left at this point is the darkened band.
    // Reading the old white would mean the display still used the first texture.
    EXPECT_NEAR(drawnRed(60, 114), kDarkened, kTolerance) << "the new font has no W";

    const char* const boxSource = "data/shadersource/overlay/display_overlay.frag";
    // Boxes of white at the same opacity: 0.5 behind white at 0.6 gives 0.8.
    dir.writeFile(boxSource, "#version 410 core\nuniform vec4 color;\nlayout(location = 0) out vec4 fragColor;\n"
                             "void main() { fragColor = vec4(1.0, 1.0, 1.0, color.a); }\n");
    manager->reloadFiles({boxSource});
    EXPECT_NEAR(drawnRed(400, 60), 204, kTolerance) << "the edited box colour";

    // Starts only now, so the count below covers the broken edit and not the two reloads before
    // it.
    LogCapture capture;
    dir.writeFile(boxSource, "#version 410 core\nnot glsl\n");
    manager->reloadFiles({boxSource});
    EXPECT_EQ(errorCount(capture), 1) << capture.dump();
    // 204 = 0.8 * 255 can only come from the white box program: without a box the pixel would be
    // 128, and with the shipped black one 51.
    EXPECT_NEAR(drawnRed(400, 60), 204, kTolerance) << "a broken edit keeps the program it had";
}

TEST_F(CDebugInfoDisplayTest, RestoresBlendDepthAndVertexArrayState) {
    installOverlayData(true);
    CDebugInfoDisplay display(resources);
    RenderTarget target(800, 600);
    display.draw(info);

    // The fixture leaves blending off and the depth test on, so these are the values draw has to
    // put back after using its own.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Starts at -1, so a query that writes nothing is not mistaken for the expected 0.
    GLint vertexArray = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0);
}

TEST_F(CDebugInfoDisplayTest, DrawingCreatesNoGLObjects) {
    installOverlayData(true);
    CDebugInfoDisplay display(resources);
    RenderTarget target(800, 600);
    info.onLog("Info", "File.cpp", 1, "Test::f", "line");
    info.setValue("FPS", "60");
    // One frame goes ahead of the counters, so that work done only on the first draw is not
    // counted. The text stays the same in the frames that are.
    display.draw(info);

    ScopedGLCallCounter<epoxy_glGenBuffers> genBuffers("glGenBuffers");
    ScopedGLCallCounter<epoxy_glGenVertexArrays> genVertexArrays("glGenVertexArrays");
    ScopedGLCallCounter<epoxy_glGenTextures> genTextures("glGenTextures");
    ScopedGLCallCounter<epoxy_glCreateProgram> createProgram("glCreateProgram");
    ScopedGLCallCounter<epoxy_glGetUniformLocation> uniformQueries("glGetUniformLocation");
    for (int frame = 0; frame < 3; ++frame) {
        display.draw(info);
    }
    EXPECT_EQ(genBuffers.count(), 0);
    EXPECT_EQ(genVertexArrays.count(), 0);
    EXPECT_EQ(genTextures.count(), 0);
    EXPECT_EQ(createProgram.count(), 0);
    EXPECT_EQ(uniformQueries.count(), 0);
}

TEST_F(CDebugInfoDisplayTest, MissingProgramsAndFontAreLoggedAndSkipped) {
    LogCapture capture;
    // No files were installed, so construction runs into both failures. It only logs them, and the
    // object can still be drawn.
    CDebugInfoDisplay display(resources);
    EXPECT_TRUE(capture.contains("Error", "loadShader", "Error on retrieving shader code.")) << capture.dump();
    EXPECT_TRUE(capture.contains("Error", "CDebugInfoDisplay::loadFont", "Error on retrieving data from image."))
        << capture.dump();

    info.onLog("Info", "File.cpp", 1, "Test::f", "WWW");
    RenderTarget target(800, 600);
    // Drops the messages from construction, so the checks below see only what draw reports.
    capture.clear();
    display.draw(info);
    EXPECT_TRUE(capture.contains("Error", "CDebugInfoDisplay::draw",
                                 "Overlay program is not available, background boxes skipped."))
        << capture.dump();
    EXPECT_TRUE(
        capture.contains("Error", "CDebugInfoDisplay::draw", "Text program or font is not available, text skipped."))
        << capture.dump();
    EXPECT_NEAR(target.redAt(400, 60), kUntouched, kTolerance);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The second frame has to be silent: the overlay shows log lines itself, and a report in each
    // frame would crowd out the others.
    capture.clear();
    display.draw(info);
    EXPECT_TRUE(capture.entries().empty()) << "reported again in the next frame:\n" << capture.dump();
}

TEST_F(CDebugInfoDisplayTest, MissingFontSkipsOnlyTheText) {
    installOverlayData(false);
    LogCapture capture;
    CDebugInfoDisplay display(resources);
    // Shows that the programs were found, so the skipped text below comes from the font alone.
    EXPECT_FALSE(capture.contains("Error", "loadShader", "Error on retrieving shader code.")) << capture.dump();

    info.onLog("Info", "File.cpp", 1, "Test::f", "WWW");
    RenderTarget target(800, 600);
    display.draw(info);
    EXPECT_NEAR(target.redAt(60, 114), kDarkened, kTolerance) << "no glyph without a font";
    EXPECT_NEAR(target.redAt(400, 60), kDarkened, kTolerance);
    EXPECT_TRUE(
        capture.contains("Error", "CDebugInfoDisplay::draw", "Text program or font is not available, text skipped."))
        << capture.dump();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CDebugInfoDisplayTest, ProgramThatDoesNotBuildIsLoggedWithGLsLogAndItsBoxesSkipped) {
    struct Case {
        const char* name;
        const char* fragmentSource;
    };
    // The first source fails while compiling, at an undeclared name. The second compiles but has
    // no main, so the failure appears only at linking; both paths have to log.
    const Case cases[] = {
        {"compile error", "#version 410 core\nvoid main() { oops; }\n"},
        {"link error",
         "#version 410 core\nlayout(location = 0) out vec4 fragColor;\nvoid notMain() { fragColor = vec4(1.0); }\n"},
    };
    installOverlayData(true);
    info.onLog("Info", "File.cpp", 1, "Test::f", "WWW");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile("data/shadersource/overlay/display_overlay.frag", c.fragmentSource);
        LogCapture capture;
        // A new manager for each case loads the source just written and not a program kept from
        // the case before.
        CDebugInfoDisplay display(std::make_shared<CResourceManager>());

        bool buildLogLogged = false;
        for (const auto& entry : capture.entries()) {
            // The wording of a build log depends on the driver, so any other non-empty error from
            // loadShader is accepted.
            buildLogLogged |= entry.level == "Error" && entry.function == "loadShader" && !entry.message.empty() &&
                              entry.message != "Error on retrieving shader code.";
        }
        EXPECT_TRUE(buildLogLogged) << capture.dump();

        RenderTarget target(800, 600);
        display.draw(info);
        EXPECT_NEAR(target.redAt(400, 60), kUntouched, kTolerance) << "no box without its program";
        // Text and boxes have programs of their own, so the failure of one does not stop the
        // other.
        EXPECT_GT(target.redAt(60, 114), 200) << "the text is still drawn";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
