/*
 * Manages the name and storage of a GL render buffer, with valid telling whether there is a name
 * to delete. init creates both, and resize runs init again with the stored format when the size
 * differs. Whoever attached the old name, as CFrameBuffer does, has to attach the new one when
 * resize returns true.
 */
#include "graphics/gl/CRenderBuffer.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <utility>

CRenderBuffer::~CRenderBuffer() {
    if (valid) {
        glDeleteRenderbuffers(1, &id);
    }
}

CRenderBuffer::CRenderBuffer(CRenderBuffer&& other) noexcept
    : id(std::exchange(other.id, 0)), internalFormat(other.internalFormat), width(other.width), height(other.height),
      valid(std::exchange(other.valid, false)) {}

CRenderBuffer& CRenderBuffer::operator=(CRenderBuffer&& other) noexcept {
    if (this != &other) {
        if (valid) {
            glDeleteRenderbuffers(1, &id);
        }
        id = std::exchange(other.id, 0);
        internalFormat = other.internalFormat;
        width = other.width;
        height = other.height;
        valid = std::exchange(other.valid, false);
    }
    return *this;
}

// Leaves the new render buffer bound to GL_RENDERBUFFER.
bool CRenderBuffer::init(std::uint32_t width, std::uint32_t height, GLenum internalFormat) {
    // The new name is made before the old one goes, so a re-created render buffer never reuses its old name.
    GLuint created = 0;
    glGenRenderbuffers(1, &created);
    glBindRenderbuffer(GL_RENDERBUFFER, created);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    if (valid) {
        glDeleteRenderbuffers(1, &id);
    }
    id = created;
    this->internalFormat = internalFormat;
    this->width = width;
    this->height = height;
    valid = true;

    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CRenderBuffer::init", "GL Error: %s", error.c_str());
        return false;
    }
    return true;
}

bool CRenderBuffer::resize(std::uint32_t width, std::uint32_t height) {
    if (width == this->width && height == this->height) {
        return false;
    }
    // The result of init is not passed on: the name has changed even after a GL error, so the
    // caller must attach again either way.
    init(width, height, internalFormat);
    return true;
}
