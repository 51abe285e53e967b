#include "graphics/resource/CGLDebugOutput.h"

#include "debug/CLogger.h"

#include <epoxy/gl.h>

namespace {

// Called by GL on the calling thread (the output is synchronous), so it may log directly.
void GLAPIENTRY logMessage(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/, GLsizei /*length*/,
                           const GLchar* message, const void* /*user*/) {
    if (type == GL_DEBUG_TYPE_ERROR) {
        LOG_ERROR("CGLDebugOutput::logMessage", "GL debug message: %s", message);
    } else {
        LOG_WARNING("CGLDebugOutput::logMessage", "GL debug message: %s", message);
    }
}

// Low-severity messages and notifications (buffer placement hints and the like) would fill the log every frame.
// The compiler's messages are left out: the shader objects log the compiler's and linker's info logs themselves.
void keepHighAndMediumSeverity() {
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_HIGH, 0, nullptr, GL_TRUE);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_MEDIUM, 0, nullptr, GL_TRUE);
    glDebugMessageControl(GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
}

} // namespace

bool CGLDebugOutput::enable() {
    if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(&logMessage, nullptr);
        keepHighAndMediumSeverity();
        return true;
    }
    if (epoxy_has_gl_extension("GL_ARB_debug_output")) {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS_ARB);
        glDebugMessageCallbackARB(&logMessage, nullptr);
        glDebugMessageControlARB(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_LOW_ARB, 0, nullptr, GL_FALSE);
        glDebugMessageControlARB(GL_DEBUG_SOURCE_SHADER_COMPILER_ARB, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
        return true;
    }
    return false;
}
