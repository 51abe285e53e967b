/*
 * Draws boxes and text as triangles over the image already in the frame buffer. draw() sets the
 * render state, draws the boxes, then the text, and sets the state it leaves behind. Layout fills
 * float arrays in canvas units, which are uploaded to vertex buffers and described in the one
 * vertex array that draw() binds, so the private drawing methods must run while it is bound. Boxes
 * and text derive their places separately from the same lineHeight and must change together.
 * Through notify(), programs and font can be replaced between frames.
 */
#include "graphics/CDebugInfoDisplay.h"

#include "debug/CLogger.h"
#include "graphics/gl/CRenderState.h"

#include <cstdio>
#include <utility>

namespace {

constexpr float kCanvasWidth = 800.0f;
constexpr float kCanvasHeight = 600.0f;
constexpr float kValueBoxLeft = 500.0f;
constexpr std::uint32_t kValueNameX = 500;
// Leaves 150 units for a name: at text size 12 a character advances 7 units, so 21 characters fit
// before the name runs into its value.
constexpr std::uint32_t kValueTextX = 650;
constexpr float kGlyphCellSize = 1.0f / 16.0f;
constexpr char kReplacementCharacter = '?';
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
// The timing page: a box at the upper left, one line per pass with a swatch of its colour in the bar below.
constexpr float kTimingBoxRight = 480.0f;
constexpr std::uint32_t kTimingTextX = 16;
constexpr std::uint32_t kTimingValueX = 200;
constexpr float kTimingBarLeft = 8.0f;
constexpr float kTimingBarHeight = 10.0f;
constexpr float kSwatchSize = 8.0f;
// The bar's width stands for this many milliseconds, or for the frame when it took longer.
constexpr double kTimingBarMilliseconds = 33.3;
const glm::vec4 kPassColors[] = {{0.95f, 0.45f, 0.35f, 1.0f}, {0.95f, 0.8f, 0.3f, 1.0f},  {0.5f, 0.85f, 0.4f, 1.0f},
                                 {0.35f, 0.75f, 0.95f, 1.0f}, {0.65f, 0.5f, 0.95f, 1.0f}, {0.95f, 0.5f, 0.8f, 1.0f},
                                 {0.6f, 0.6f, 0.6f, 1.0f}};
constexpr std::size_t kPassColorCount = sizeof(kPassColors) / sizeof(kPassColors[0]);
// A pass draws two quads: its part of the bar and its swatch.
constexpr GLsizei kVerticesPerPass = 12;

// Appends two counter-clockwise triangles, 12 floats in all. Left must be below right and bottom
// below top, or the winding turns and the quad is culled.
void addQuad(float left, float bottom, float right, float top, std::vector<float>& positions) {
    positions.insert(positions.end(), {left, bottom, right, top, left, top, left, bottom, right, bottom, right, top});
}

// Lines of the timing page down to the bar: a heading line, one per pass, then the bar.
std::size_t timingLineCount(const STimingPage& timings) {
    return 2 + (timings.gpu != nullptr ? timings.gpu->passes.size() : 0);
}

// The bottom of the bar's line, where the line of counts goes.
float timingBarBottom(const STimingPage& timings, std::int32_t lineHeight) {
    // With three passes and a line height of 12 there are five lines: 600 - 60 - 10 = 530.
    return kCanvasHeight - static_cast<float>(lineHeight * timingLineCount(timings)) - kTimingBarHeight;
}

std::string formatMilliseconds(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f ms", milliseconds);
    return text;
}

// Translucent boxes and glyphs over the image: blended, without depth; the canvas keeps its counter-clockwise
// winding, so back faces stay culled.
SPassState overlayState() {
    SPassState state;
    state.blendMode = EBlendMode::Alpha;
    return state;
}

// What the overlay leaves behind: blending off, depth test on.
SPassState afterOverlayState() {
    SPassState state;
    state.depthTest = true;
    return state;
}

const SPassState kOverlayState = overlayState();
const SPassState kAfterOverlayState = afterOverlayState();

// The atlas holds ASCII only; other bytes would index cells outside it.
unsigned glyphCode(char character) {
    // Where char is signed, a byte such as 0xE9 is negative and would convert to a huge unsigned
    // value. Through unsigned char it is 233, which fails the test below. A UTF-8 character of two
    // bytes shows as two question marks.
    const auto code = static_cast<unsigned char>(character);
    return code < 128 ? code : static_cast<unsigned char>(kReplacementCharacter);
}

// Describes one attribute as tightly packed float pairs from the given buffer.
void describePairs(GLuint attribute, const CVertexBuffer& buffer) {
    // glVertexAttribPointer records the buffer bound at that moment, so the bind must come before
    // it. The setting is stored in the bound vertex array.
    glEnableVertexAttribArray(attribute);
    buffer.bind();
    glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace

CDebugInfoDisplay::CDebugInfoDisplay(std::shared_ptr<IResourceManager> manager) : resourceManager(std::move(manager)) {
    textProgram.load(*resourceManager, "data/shader/shader_display_text.ini");
    overlayProgram.load(*resourceManager, "data/shader/shader_display_overlay.ini");
    loadFont(kFontFile);
    resourceManager->addResourceListener(this);
}

// The manager is shared and can outlive this object, so the pointer registered in the constructor
// has to be taken back.
CDebugInfoDisplay::~CDebugInfoDisplay() {
    resourceManager->removeResourceListener(this);
}

// Edits of the overlay's own sources, program descriptions and font, as live reload announces them.
bool CDebugInfoDisplay::notify(const SResourceNotice& notice) {
    if (notice.event != EResourceEvent::Changed) {
        return true;
    }
    bool taken = textProgram.take(notice);
    // take() stands on the left of && so that this program gets the notice even when the first one
    // failed to take it. The font line below keeps the same order.
    taken = overlayProgram.take(notice) && taken;
    if (notice.type == EResourceType::Image && notice.id == fontImageId && notice.image != nullptr) {
        taken = setFont(*notice.image) && taken;
    }
    return taken;
}

bool CDebugInfoDisplay::loadFont(const std::string& path) {
    const ResourceId imageId = resourceManager->loadImage(path, EColorFormat::RGBA);
    SImageData image;
    if (!resourceManager->getImage(imageId, image.pixels, image.width, image.height, image.colorFormat)) {
        LOG_ERROR("CDebugInfoDisplay::loadFont", "Error on retrieving data from image.");
        return false;
    }
    // Set before the texture is made: if that fails, a later edit of the same image still matches
    // in notify() and can supply the font. When the pixels could not be had, the former id and
    // atlas stay.
    fontImageId = imageId;
    return setFont(image);
}

bool CDebugInfoDisplay::setFont(const SImageData& image) {
    auto texture = std::make_unique<CTexture>(image.pixels, image.width, image.height, image.colorFormat, true);
    // The texture has logged why it failed; keep the atlas we have rather than one that cannot be sampled.
    if (!texture->isValid()) {
        return false;
    }
    fontTexture = std::move(texture);
    return true;
}

// Here y is the bottom of the line and every character has the same width. At size 12 the advance
// is 7.2 cut to 7, so two characters at x = 16 cover 16 to 23 and 23 to 30.
void CDebugInfoDisplay::addText(const std::string& text, std::uint32_t x, std::uint32_t y, std::uint32_t size,
                                std::vector<float>& positions, std::vector<float>& texCoords) {
    const auto advance = static_cast<std::uint32_t>(static_cast<float>(size) * 0.6f);
    const auto bottom = static_cast<float>(y);
    const auto top = static_cast<float>(y + size);
    std::uint32_t x0 = x;
    for (const char character : text) {
        // 'A' is 65, so column 1 and row 4: u runs from 0.0625 to 0.125 and v from 0.25 to 0.3125.
        const unsigned glyph = glyphCode(character);
        const float uLeft = static_cast<float>(glyph % 16) * kGlyphCellSize;
        const float vTop = static_cast<float>(glyph / 16) * kGlyphCellSize;
        const float uRight = uLeft + kGlyphCellSize;
        const float vBottom = vTop + kGlyphCellSize;
        const auto left = static_cast<float>(x0);
        const auto right = static_cast<float>(x0 + advance);
        // The corners are in the same order as in texCoords below, as the two arrays are read
        // vertex by vertex. v grows downwards in the atlas while y grows upwards, so top goes with
        // the smaller v.
        positions.insert(positions.end(),
                         {left, top, left, bottom, right, top, right, bottom, right, top, left, bottom});
        texCoords.insert(texCoords.end(),
                         {uLeft, vTop, uLeft, vBottom, uRight, vTop, uRight, vBottom, uRight, vTop, uLeft, vBottom});
        x0 += advance;
    }
}

void CDebugInfoDisplay::draw(const CDebugInfo& info, const STimingPage* timings) {
    repeatedLogs.nextFrame();
    vertexArray.bind();
    // Drawn over whatever the renderer left, whose state it does not know.
    CRenderState::forget();
    CRenderState::apply(kOverlayState);

    // Boxes come first: without a depth test, the order of drawing alone puts the text on top.
    drawBackground(info, timings);
    drawText(info, timings);

    CRenderState::apply(kAfterOverlayState);
    vertexArray.unbind();
}

void CDebugInfoDisplay::drawBackground(const CDebugInfo& info, const STimingPage* timings) {
    if (!overlayProgram.isUsable()) {
        if (repeatedLogs.isNew("CDebugInfoDisplay::draw", "overlay program")) {
            LOG_ERROR("CDebugInfoDisplay::draw", "Overlay program is not available, background boxes skipped.");
        }
        return;
    }
    // The log box has room for the full number of lines, 10 * 12 = 120 units, however few there
    // are. The value box instead grows down from the top with its entries and has no height when
    // there are none.
    const auto logBoxTop = static_cast<float>(info.getMaxLogLines() * lineHeight);
    const float valueBoxBottom = kCanvasHeight - static_cast<float>(lineHeight * info.getValues().size());
    const float right = kCanvasWidth;
    const float top = kCanvasHeight;
    const float left = kValueBoxLeft;
    backgroundPositions.assign({0.0f,  0.0f, right, logBoxTop,      0.0f,  logBoxTop,
                                0.0f,  0.0f, right, 0.0f,           right, logBoxTop,
                                left,  top,  left,  valueBoxBottom, right, top,
                                right, top,  left,  valueBoxBottom, right, valueBoxBottom});
    if (timings != nullptr) {
        // The extra 4 units leave a margin of 2 above and below the counts, which layoutTimings()
        // places 2 below the bar's line. With that line ending at 530, the text covers 516 to 528
        // and the box reaches 514.
        const float countsHeight = timings->counts.empty() ? 0.0f : static_cast<float>(lineHeight) + 4.0f;
        addQuad(0.0f, timingBarBottom(*timings, lineHeight) - countsHeight, kTimingBoxRight, kCanvasHeight,
                backgroundPositions);
    }
    backgroundBuffer.setData(backgroundPositions);

    overlayProgram.get()->activate();
    overlayProgram.get()->setUniform("color", glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    describePairs(kPositionAttribute, backgroundBuffer);
    drawTriangles(backgroundPositions.size());
    // Relies on the program and the position attribute still being active. It changes the colour
    // and the attribute's buffer, so it must follow the drawing of the boxes.
    if (timings != nullptr && timings->gpu != nullptr) {
        drawTimingBar(*timings);
    }
    glDisableVertexAttribArray(kPositionAttribute);
    backgroundBuffer.unbind();
}

// One quad per pass in the bar, and its swatch beside the pass's name: each pass in a colour of its own.
void CDebugInfoDisplay::drawTimingBar(const STimingPage& timings) {
    const std::vector<CGpuFrameTimer::SPassTime>& passes = timings.gpu->passes;
    const double total = timings.gpu->totalMilliseconds();
    // The bar is 464 units wide. A total of 16.65 ms fills half of it, while one of 50 ms is
    // scaled to fill it exactly. The divisor is at least 33.3, so a total of zero is no problem.
    const double pixelsPerMillisecond =
        (kTimingBoxRight - 2.0f * kTimingBarLeft) / (total > kTimingBarMilliseconds ? total : kTimingBarMilliseconds);
    const float barTop = kCanvasHeight - static_cast<float>(lineHeight * timingLineCount(timings)) + 2.0f;
    timingBarPositions.clear();
    double start = 0.0;
    for (std::size_t index = 0; index < passes.size(); ++index) {
        const double end = start + passes[index].milliseconds;
        // Each part starts where the last one ended. A pass of 0 ms still adds its quad, without
        // width, which keeps the vertex count per pass fixed for the drawing below.
        addQuad(kTimingBarLeft + static_cast<float>(start * pixelsPerMillisecond), barTop - kTimingBarHeight,
                kTimingBarLeft + static_cast<float>(end * pixelsPerMillisecond), barTop, timingBarPositions);
        const float swatchTop = kCanvasHeight - static_cast<float>(lineHeight * (index + 2)) + kSwatchSize + 2.0f;
        addQuad(kTimingBarLeft - 2.0f, swatchTop - kSwatchSize, kTimingBarLeft - 2.0f + kSwatchSize, swatchTop,
                timingBarPositions);
        start = end;
    }
    timingBarBuffer.setData(timingBarPositions);
    describePairs(kPositionAttribute, timingBarBuffer);
    // The colour is a uniform, so each pass needs a draw call of its own. Pass 2 starts at vertex
    // 24; the eighth pass takes the first colour again.
    for (std::size_t index = 0; index < passes.size(); ++index) {
        overlayProgram.get()->setUniform("color", kPassColors[index % kPassColorCount]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(index) * kVerticesPerPass, kVerticesPerPass);
    }
    timingBarBuffer.unbind();
}

void CDebugInfoDisplay::drawText(const CDebugInfo& info, const STimingPage* timings) {
    if (!textProgram.isUsable() || !fontTexture) {
        if (repeatedLogs.isNew("CDebugInfoDisplay::draw", "text program or font")) {
            LOG_ERROR("CDebugInfoDisplay::draw", "Text program or font is not available, text skipped.");
        }
        return;
    }
    // Must come before layoutTimings(): it clears the arrays, to which the timings are then
    // appended.
    layoutText(info);
    if (timings != nullptr) {
        layoutTimings(*timings);
    }
    textPositionBuffer.setData(textPositions);
    textTexCoordBuffer.setData(textTexCoords);

    textProgram.get()->activate();
    fontTexture->setActive(0);
    describePairs(kPositionAttribute, textPositionBuffer);
    describePairs(kTexCoordAttribute, textTexCoordBuffer);
    drawTriangles(textPositions.size());
    // The next frame's boxes use the same vertex array with positions only. A texture coordinate
    // attribute left enabled would still be fetched for them, from a buffer that need not be long
    // enough.
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kTexCoordAttribute);
    textTexCoordBuffer.unbind();
}

void CDebugInfoDisplay::layoutText(const CDebugInfo& info) {
    textPositions.clear();
    textTexCoords.clear();
    const auto size = static_cast<std::uint32_t>(lineHeight);
    // Starts at the top of the log box, 120, so the oldest line sits at 108 and a tenth one at 0.
    // CDebugInfo keeps no more than the maximum, so the unsigned y does not wrap.
    std::uint32_t y = static_cast<std::uint32_t>(info.getMaxLogLines()) * size;
    for (const std::string& line : info.getLogLines()) {
        y -= size;
        addText(line, 0, y, size, textPositions, textTexCoords);
    }
    y = static_cast<std::uint32_t>(kCanvasHeight);
    // The map is unordered, so the order of the rows is unspecified and can change when a name is
    // added.
    for (const auto& [name, value] : info.getValues()) {
        y -= size;
        addText(name, kValueNameX, y, size, textPositions, textTexCoords);
        addText(value, kValueTextX, y, size, textPositions, textTexCoords);
    }
}

void CDebugInfoDisplay::layoutTimings(const STimingPage& timings) {
    const auto size = static_cast<std::uint32_t>(lineHeight);
    if (!timings.counts.empty()) {
        const auto countsY = static_cast<std::uint32_t>(timingBarBottom(timings, lineHeight)) - size - 2;
        addText(timings.counts, kTimingTextX, countsY, size, textPositions, textTexCoords);
    }
    auto y = static_cast<std::uint32_t>(kCanvasHeight) - size;
    const std::string gpuTotal = timings.gpu != nullptr ? formatMilliseconds(timings.gpu->totalMilliseconds()) : "-";
    addText("CPU " + formatMilliseconds(timings.cpuMilliseconds) + "   GPU " + gpuTotal, kTimingTextX, y, size,
            textPositions, textTexCoords);
    if (timings.gpu == nullptr) {
        return;
    }
    for (const CGpuFrameTimer::SPassTime& pass : timings.gpu->passes) {
        // One line down per pass, in the order of the passes, which keeps each name beside the
        // swatch drawTimingBar() made for it.
        y -= size;
        addText(pass.name, kTimingTextX, y, size, textPositions, textTexCoords);
        addText(formatMilliseconds(pass.milliseconds), kTimingValueX, y, size, textPositions, textTexCoords);
    }
}

void CDebugInfoDisplay::drawTriangles(std::size_t floatCount) {
    // Two floats make a vertex: the log and value boxes' 24 floats are 12 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floatCount / 2));
}
