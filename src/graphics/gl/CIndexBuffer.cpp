/*
 * Creates, fills and frees the GL buffer that holds a mesh's indices. All uploading happens in the
 * constructor; afterwards the object is only bound, moved or destroyed.
 */
#include "graphics/gl/CIndexBuffer.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <utility>

CIndexBuffer::CIndexBuffer(const std::vector<std::uint32_t>& indices, GLenum usage) {
    // Returns before a name is made, so id stays 0 and the object invalid.
    if (indices.empty()) {
        LOG_ERROR("CIndexBuffer::CIndexBuffer", "Index buffer data is empty.");
        return;
    }
    glGenBuffers(1, &id);
    // Filled through the copy target: the element array binding belongs to whichever vertex array is bound, and
    // making a buffer must not change another mesh's vertex array.
    glBindBuffer(GL_COPY_WRITE_BUFFER, id);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 usage);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    size = static_cast<GLuint>(indices.size());
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CIndexBuffer::CIndexBuffer", "GL Error: %s", error.c_str());
        return;
    }
    valid = true;
}

// Tests id rather than valid, because a failed upload leaves an invalid object whose name still
// has to be deleted.
CIndexBuffer::~CIndexBuffer() {
    if (id != 0) {
        glDeleteBuffers(1, &id);
    }
}

CIndexBuffer::CIndexBuffer(CIndexBuffer&& other) noexcept
    : id(std::exchange(other.id, 0)), size(other.size), valid(std::exchange(other.valid, false)) {}

CIndexBuffer& CIndexBuffer::operator=(CIndexBuffer&& other) noexcept {
    if (this != &other) {
        if (id != 0) {
            glDeleteBuffers(1, &id);
        }
        id = std::exchange(other.id, 0);
        size = other.size;
        valid = std::exchange(other.valid, false);
    }
    return *this;
}

void CIndexBuffer::bind() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
}

// Clears the element array of whichever vertex array is bound; unbind that vertex array first if
// it is to keep its indices.
void CIndexBuffer::unbind() const {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
