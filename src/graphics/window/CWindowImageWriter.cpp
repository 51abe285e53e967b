#include "graphics/window/CWindowImageWriter.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"
#include "graphics/window/IWindow.h"
#include "io/OutputFile.h"

#include <epoxy/gl.h>
#include <lodepng.h>

#include <algorithm>

namespace {

constexpr unsigned int kBytesPerPixel = 3;

// A small search window without lazy matching halves the encoding time of a rendered frame (measured: 151 ms
// instead of 321 ms for 1024x768) for files about 1.5 % larger; a recording writes hundreds of them.
lodepng::State encoderState() {
    lodepng::State state;
    state.info_raw.colortype = LCT_RGB;
    state.info_raw.bitdepth = 8;
    state.info_png.color.colortype = LCT_RGB;
    state.info_png.color.bitdepth = 8;
    state.encoder.auto_convert = 0;
    state.encoder.zlibsettings.windowsize = 512;
    state.encoder.zlibsettings.lazymatching = 0;
    return state;
}

} // namespace

bool CWindowImageWriter::write(IWindow& window, const std::string& path) {
    const unsigned int width = window.getWidth();
    const unsigned int height = window.getHeight();
    if (width == 0 || height == 0) {
        LOG_ERROR("CWindowImageWriter::write", "Failed to write image file %s: the window has no pixels.",
                  path.c_str());
        return false;
    }
    window.makeContextCurrent();
    if (!readBackBuffer(width, height, path)) {
        return false;
    }
    // GL rows run bottom-up; PNG rows run top-down.
    const std::size_t rowSize = static_cast<std::size_t>(width) * kBytesPerPixel;
    topDownRows.resize(bottomUpRows.size());
    for (unsigned int row = 0; row < height; ++row) {
        const auto source = bottomUpRows.begin() + static_cast<std::ptrdiff_t>(row * rowSize);
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowSize),
                  topDownRows.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * rowSize));
    }
    lodepng::State state = encoderState();
    // lodepng appends to its output.
    encoded.clear();
    const unsigned int error = lodepng::encode(encoded, topDownRows, width, height, state);
    if (error != 0) {
        LOG_ERROR("CWindowImageWriter::write", "Failed to write image file %s: %s.", path.c_str(),
                  lodepng_error_text(error));
        return false;
    }
    std::string writeError;
    if (!writeWholeFile(path, encoded, writeError)) {
        LOG_ERROR("CWindowImageWriter::write", "Failed to write image file %s: %s.", path.c_str(), writeError.c_str());
        return false;
    }
    return true;
}

bool CWindowImageWriter::readBackBuffer(unsigned int width, unsigned int height, const std::string& path) {
    bottomUpRows.resize(static_cast<std::size_t>(width) * height * kBytesPerPixel);
    // The renderers leave their own frame buffers bound for reading; the window's image is in the default one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    GLint previousAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    // Tightly packed rows: a width times three bytes is rarely a multiple of four.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE,
                 bottomUpRows.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    std::string errorText;
    if (checkGLError(errorText)) {
        LOG_ERROR("CWindowImageWriter::write", "Failed to read the window image for %s: GL Error: %s", path.c_str(),
                  errorText.c_str());
        return false;
    }
    return true;
}
