/*
 * Generates, binds and deletes one GL vertex array name, so every member that calls GL, the
 * destructor included, needs a current context.
 */
#include "graphics/gl/CVertexArray.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <utility>

CVertexArray::CVertexArray() {
    glGenVertexArrays(1, &id);
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CVertexArray::CVertexArray", "GL Error: %s", error.c_str());
    }
}

CVertexArray::~CVertexArray() {
    if (id != 0) {
        glDeleteVertexArrays(1, &id);
    }
}

// The source is left with id 0, so its destructor deletes nothing and the name keeps a single
// owner.
CVertexArray::CVertexArray(CVertexArray&& other) noexcept : id(std::exchange(other.id, 0)) {}

CVertexArray& CVertexArray::operator=(CVertexArray&& other) noexcept {
    if (this != &other) {
        // The name held so far has to go before id is overwritten, or it would leak.
        if (id != 0) {
            glDeleteVertexArrays(1, &id);
        }
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void CVertexArray::bind() const {
    glBindVertexArray(id);
}

void CVertexArray::unbind() const {
    glBindVertexArray(0);
}
