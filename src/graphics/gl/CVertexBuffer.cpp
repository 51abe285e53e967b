/*
 * Uploads floats to a GL array buffer and keeps their count and a validity flag beside the buffer
 * name. The filling constructor and setData both go through upload, then check for GL errors, and
 * set valid only when none was reported.
 */
#include "graphics/gl/CVertexBuffer.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <utility>

CVertexBuffer::CVertexBuffer(const std::vector<float>& data, GLenum usage)
    : size(static_cast<GLuint>(data.size())), usage(usage) {
    // Returns before a name is generated: id stays 0 and valid stays false.
    if (data.empty()) {
        LOG_ERROR("CVertexBuffer::CVertexBuffer", "Vertex buffer data is empty.");
        return;
    }
    glGenBuffers(1, &id);
    upload(data);
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CVertexBuffer::CVertexBuffer", "GL Error: %s", error.c_str());
        return;
    }
    valid = true;
}

CVertexBuffer::CVertexBuffer(GLenum usage) : usage(usage) {
    glGenBuffers(1, &id);
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CVertexBuffer::CVertexBuffer", "GL Error: %s", error.c_str());
    }
}

CVertexBuffer::~CVertexBuffer() {
    if (id != 0) {
        glDeleteBuffers(1, &id);
    }
}

// Only id and valid are reset in the source; it keeps its size and usage.
CVertexBuffer::CVertexBuffer(CVertexBuffer&& other) noexcept
    : id(std::exchange(other.id, 0)), valid(std::exchange(other.valid, false)), size(other.size), usage(other.usage) {}

CVertexBuffer& CVertexBuffer::operator=(CVertexBuffer&& other) noexcept {
    if (this != &other) {
        if (id != 0) {
            glDeleteBuffers(1, &id);
        }
        id = std::exchange(other.id, 0);
        valid = std::exchange(other.valid, false);
        size = other.size;
        usage = other.usage;
    }
    return *this;
}

void CVertexBuffer::setData(const std::vector<float>& data) {
    upload(data);
    std::string error;
    // On an error size and valid keep their earlier values, so a first upload that fails leaves
    // the object invalid.
    if (checkGLError(error)) {
        LOG_ERROR("CVertexBuffer::setData", "GL Error: %s", error.c_str());
        return;
    }
    size = static_cast<GLuint>(data.size());
    valid = true;
}

void CVertexBuffer::bind() const {
    glBindBuffer(GL_ARRAY_BUFFER, id);
}

void CVertexBuffer::unbind() const {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// GL wants the size in bytes: 6 floats make 24. Afterwards no array buffer is bound, whatever was
// bound before.
void CVertexBuffer::upload(const std::vector<float>& data) const {
    bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    unbind();
}
