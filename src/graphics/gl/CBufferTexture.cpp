#include "graphics/gl/CBufferTexture.h"

#include <algorithm>

namespace {

// Storage starts at this size, so that an empty or small first frame does not grow it at once.
constexpr std::size_t kInitialBytes = 4096;

} // namespace

CBufferTexture::CBufferTexture(GLenum internalFormat) : internalFormat(internalFormat) {
    glGenBuffers(1, &buffer);
    glGenTextures(1, &texture);
    valid = buffer != 0 && texture != 0;
    if (valid) {
        upload(nullptr, 0);
    }
}

CBufferTexture::~CBufferTexture() {
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &buffer);
}

void CBufferTexture::upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_TEXTURE_BUFFER, buffer);
    if (bytes > capacity || capacity == 0) {
        // Doubling keeps the number of re-specifications logarithmic in the largest frame's size.
        capacity = std::max({kInitialBytes, bytes, capacity * 2});
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, texture);
        glTexBuffer(GL_TEXTURE_BUFFER, internalFormat, buffer);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
    }
    if (bytes > 0) {
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

void CBufferTexture::setActive(GLuint unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_BUFFER, texture);
}

std::size_t CBufferTexture::maxTexels() {
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    return static_cast<std::size_t>(std::max(texels, 0));
}
