#include "graphics/CDebugInfoDisplay.h"

#include "debug/CLogger.h"
#include "graphics/renderer/core/CRenderState.h"
#include "graphics/resource/ShaderCompileLog.h"
#include "graphics/resource/TShaderObject.h"

#include <utility>

namespace {

constexpr float kCanvasWidth = 800.0f;
constexpr float kCanvasHeight = 600.0f;
constexpr float kValueBoxLeft = 500.0f;
constexpr std::uint32_t kValueNameX = 500;
constexpr std::uint32_t kValueTextX = 650;
constexpr float kGlyphCellSize = 1.0f / 16.0f;
constexpr char kReplacementCharacter = '?';
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;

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

// Builds one overlay program from the vertex and fragment sources of its description file; the program
// pointer keeps its old contents on any failure.
// With the file and its own line in place of the source number and the expanded line.
void logCompileFailure(const std::string& infoLog, ResourceId source, const IResourceManager& resourceManager) {
    std::vector<std::string> files;
    resourceManager.getStringFiles(source, files);
    LOG_ERROR("loadShader", "%s", nameSourcesInCompileLog(infoLog, files).c_str());
}

bool loadShader(const std::string& path, IResourceManager& resourceManager, std::unique_ptr<CShaderProgram>& program) {
    const ResourceId programId = resourceManager.loadShader(path);
    ResourceId vertexId = kInvalidResourceId;
    ResourceId tessControlId = kInvalidResourceId;
    ResourceId tessEvaluationId = kInvalidResourceId;
    ResourceId geometryId = kInvalidResourceId;
    ResourceId fragmentId = kInvalidResourceId;
    std::string vertexSource;
    std::string fragmentSource;
    if (!resourceManager.getShader(programId, vertexId, tessControlId, tessEvaluationId, geometryId, fragmentId) ||
        !resourceManager.getString(vertexId, vertexSource) || !resourceManager.getString(fragmentId, fragmentSource) ||
        vertexSource.empty() || fragmentSource.empty()) {
        LOG_ERROR("loadShader", "Error on retrieving shader code.");
        return false;
    }

    CVertexShader vertexShader;
    if (!vertexShader.init(vertexSource)) {
        logCompileFailure(vertexShader.getInfoLog(), vertexId, resourceManager);
        return false;
    }
    CFragmentShader fragmentShader;
    if (!fragmentShader.init(fragmentSource)) {
        logCompileFailure(fragmentShader.getInfoLog(), fragmentId, resourceManager);
        return false;
    }

    auto linked = std::make_unique<CShaderProgram>(&vertexShader, nullptr, nullptr, nullptr, &fragmentShader);
    // A program that did not link would make every draw fail; report it like a compile error.
    if (!linked->isValid()) {
        LOG_ERROR("loadShader", "%s", linked->getInfoLog().c_str());
        return false;
    }
    program = std::move(linked);
    return true;
}

// The atlas holds ASCII only; other bytes would index cells outside it.
unsigned glyphCode(char character) {
    const auto code = static_cast<unsigned char>(character);
    return code < 128 ? code : static_cast<unsigned char>(kReplacementCharacter);
}

bool usable(const std::unique_ptr<CShaderProgram>& program) {
    return program && program->isValid();
}

// Describes one attribute as tightly packed float pairs from the given buffer.
void describePairs(GLuint attribute, const CVertexBuffer& buffer) {
    glEnableVertexAttribArray(attribute);
    buffer.bind();
    glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace

CDebugInfoDisplay::CDebugInfoDisplay(std::shared_ptr<IResourceManager> manager) : resourceManager(std::move(manager)) {
    loadShader("data/shader/shader_display_text.ini", *resourceManager, textProgram);
    loadShader("data/shader/shader_display_overlay.ini", *resourceManager, overlayProgram);
    loadFont(kFontFile);
}

bool CDebugInfoDisplay::loadFont(const std::string& path) {
    const ResourceId imageId = resourceManager->loadImage(path, EColorFormat::RGBA);
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EColorFormat colorFormat = EColorFormat::Unknown;
    if (!resourceManager->getImage(imageId, pixels, width, height, colorFormat)) {
        LOG_ERROR("CDebugInfoDisplay::loadFont", "Error on retrieving data from image.");
        return false;
    }
    auto texture = std::make_unique<CTexture>(pixels, width, height, colorFormat, true);
    // The texture has logged why it failed; keep the atlas we have rather than one that cannot be sampled.
    if (!texture->isValid()) {
        return false;
    }
    fontTexture = std::move(texture);
    return true;
}

void CDebugInfoDisplay::addText(const std::string& text, std::uint32_t x, std::uint32_t y, std::uint32_t size,
                                std::vector<float>& positions, std::vector<float>& texCoords) {
    const auto advance = static_cast<std::uint32_t>(static_cast<float>(size) * 0.6f);
    const auto bottom = static_cast<float>(y);
    const auto top = static_cast<float>(y + size);
    std::uint32_t x0 = x;
    for (const char character : text) {
        const unsigned glyph = glyphCode(character);
        const float uLeft = static_cast<float>(glyph % 16) * kGlyphCellSize;
        const float vTop = static_cast<float>(glyph / 16) * kGlyphCellSize;
        const float uRight = uLeft + kGlyphCellSize;
        const float vBottom = vTop + kGlyphCellSize;
        const auto left = static_cast<float>(x0);
        const auto right = static_cast<float>(x0 + advance);
        positions.insert(positions.end(),
                         {left, top, left, bottom, right, top, right, bottom, right, top, left, bottom});
        texCoords.insert(texCoords.end(),
                         {uLeft, vTop, uLeft, vBottom, uRight, vTop, uRight, vBottom, uRight, vTop, uLeft, vBottom});
        x0 += advance;
    }
}

void CDebugInfoDisplay::draw(const CDebugInfo& info) {
    repeatedLogs.nextFrame();
    vertexArray.bind();
    // Drawn over whatever the renderer left, whose state it does not know.
    CRenderState::forget();
    CRenderState::apply(kOverlayState);

    drawBackground(info);
    drawText(info);

    CRenderState::apply(kAfterOverlayState);
    vertexArray.unbind();
}

void CDebugInfoDisplay::drawBackground(const CDebugInfo& info) {
    if (!usable(overlayProgram)) {
        if (repeatedLogs.isNew("CDebugInfoDisplay::draw", "overlay program")) {
            LOG_ERROR("CDebugInfoDisplay::draw", "Overlay program is not available, background boxes skipped.");
        }
        return;
    }
    const auto logBoxTop = static_cast<float>(info.getMaxLogLines() * lineHeight);
    const float valueBoxBottom = kCanvasHeight - static_cast<float>(lineHeight * info.getValues().size());
    const float right = kCanvasWidth;
    const float top = kCanvasHeight;
    const float left = kValueBoxLeft;
    backgroundPositions.assign({0.0f,  0.0f, right, logBoxTop,      0.0f,  logBoxTop,
                                0.0f,  0.0f, right, 0.0f,           right, logBoxTop,
                                left,  top,  left,  valueBoxBottom, right, top,
                                right, top,  left,  valueBoxBottom, right, valueBoxBottom});
    backgroundBuffer.setData(backgroundPositions);

    overlayProgram->activate();
    overlayProgram->setUniform("color", glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    describePairs(kPositionAttribute, backgroundBuffer);
    drawTriangles(backgroundPositions.size());
    glDisableVertexAttribArray(kPositionAttribute);
    backgroundBuffer.unbind();
}

void CDebugInfoDisplay::drawText(const CDebugInfo& info) {
    if (!usable(textProgram) || !fontTexture) {
        if (repeatedLogs.isNew("CDebugInfoDisplay::draw", "text program or font")) {
            LOG_ERROR("CDebugInfoDisplay::draw", "Text program or font is not available, text skipped.");
        }
        return;
    }
    layoutText(info);
    textPositionBuffer.setData(textPositions);
    textTexCoordBuffer.setData(textTexCoords);

    textProgram->activate();
    fontTexture->setActive(0);
    describePairs(kPositionAttribute, textPositionBuffer);
    describePairs(kTexCoordAttribute, textTexCoordBuffer);
    drawTriangles(textPositions.size());
    glDisableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kTexCoordAttribute);
    textTexCoordBuffer.unbind();
}

void CDebugInfoDisplay::layoutText(const CDebugInfo& info) {
    textPositions.clear();
    textTexCoords.clear();
    const auto size = static_cast<std::uint32_t>(lineHeight);
    std::uint32_t y = static_cast<std::uint32_t>(info.getMaxLogLines()) * size;
    for (const std::string& line : info.getLogLines()) {
        y -= size;
        addText(line, 0, y, size, textPositions, textTexCoords);
    }
    y = static_cast<std::uint32_t>(kCanvasHeight);
    for (const auto& [name, value] : info.getValues()) {
        y -= size;
        addText(name, kValueNameX, y, size, textPositions, textTexCoords);
        addText(value, kValueTextX, y, size, textPositions, textTexCoords);
    }
}

void CDebugInfoDisplay::drawTriangles(std::size_t floatCount) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floatCount / 2));
}
