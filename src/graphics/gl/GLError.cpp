/*
 * Turns pending GL error codes into one text. checkGLError reads codes until GL_NO_ERROR, so
 * errors raised by earlier unchecked calls are reported too, and passes them in reading order to
 * describeGLErrors.
 */
#include "graphics/gl/GLError.h"

namespace {

const char* errorDescription(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "An unacceptable value is specified for an enumerated argument. ";
    case GL_INVALID_VALUE:
        return "A numeric argument is out of range. ";
    case GL_INVALID_OPERATION:
        return "The specified operation is not allowed in the current state. ";
    case GL_OUT_OF_MEMORY:
        return "There is not enough memory left to execute the command. ";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "The framebuffer object is not complete. ";
    // A null description marks a code without a text; describeGLErrors does not count it as a
    // known error.
    default:
        return nullptr;
    }
}

} // namespace

bool checkGLError(std::string& errorText) {
    std::vector<GLenum> errors;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        errors.push_back(error);
    }
    return describeGLErrors(errors, errorText);
}

bool describeGLErrors(const std::vector<GLenum>& errors, std::string& errorText) {
    std::string collected;
    bool knownErrorRead = false;
    for (std::size_t index = 0; index < errors.size(); ++index) {
        // The line break depends on the position, not on the text, so an unknown code between two
        // known ones leaves an empty line.
        if (index > 0) {
            collected += '\n';
        }
        if (const char* description = errorDescription(errors[index])) {
            collected += description;
            knownErrorRead = true;
        }
    }
    if (knownErrorRead) {
        errorText = collected;
    }
    return knownErrorRead;
}
