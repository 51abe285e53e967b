/*
 * Owns one GL vertex array from construction to destruction; binding replaces whichever array was
 * bound, and unbinding leaves array 0, not the previous one.
 */
#include "graphics/renderer/core/CVertexArray.h"

#include "debug/CLogger.h"
#include "graphics/resource/GLError.h"

CVertexArray::CVertexArray() {
    glGenVertexArrays(1, &id);
    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR("CVertexArray::CVertexArray", "GL Error: %s", error.c_str());
    }
}

CVertexArray::~CVertexArray() {
    glDeleteVertexArrays(1, &id);
}

void CVertexArray::bind() const {
    glBindVertexArray(id);
}

void CVertexArray::unbind() const {
    glBindVertexArray(0);
}
