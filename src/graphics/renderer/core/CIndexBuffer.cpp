/*
 * Uploads 32-bit indices into a GL element buffer once, at construction, and marks itself valid
 * only when there was data and GL reported no error.
 */
#include "graphics/renderer/core/CIndexBuffer.h"

#include "debug/CLogger.h"
#include "graphics/resource/GLError.h"

CIndexBuffer::CIndexBuffer(const std::vector<std::uint32_t>& indices, GLenum usage) {
    if (indices.empty()) {
        LOG_ERROR("CIndexBuffer::CIndexBuffer", "Index buffer data is empty.");
        return;
    }
    glGenBuffers(1, &id);
    bind();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    // Counts indices, not bytes: 36 indices upload 144 bytes and give a size of 36.
    size = static_cast<GLuint>(indices.size());
    unbind();
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CIndexBuffer::CIndexBuffer", "GL Error: %s", error.c_str());
        return;
    }
    valid = true;
}

CIndexBuffer::~CIndexBuffer() {
    if (id != 0) {
        glDeleteBuffers(1, &id);
    }
}

void CIndexBuffer::bind() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
}

// The element buffer binding belongs to the bound vertex array, so calling this while one is bound
// takes its index buffer away.
void CIndexBuffer::unbind() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
