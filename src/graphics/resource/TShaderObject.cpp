/*
 * Compiles GLSL source into a GL shader, with one class per stage type. init works on a new shader
 * and replaces the held one only after it has compiled.
 */
#include "graphics/resource/TShaderObject.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <vector>

template <GLenum ShaderType>
TShaderObject<ShaderType>::~TShaderObject() {
    // id stays 0 until a compile succeeds, and GL ignores deleting 0.
    glDeleteShader(id);
}

template <GLenum ShaderType>
const char* TShaderObject<ShaderType>::initFunctionName() {
    // Static, so the returned pointer outlives the call; each shader type has its own name.
    static const std::string name = "TShaderObject<" + std::to_string(ShaderType) + ">::init";
    return name.c_str();
}

template <GLenum ShaderType>
bool TShaderObject<ShaderType>::init(const std::string& source) {
    infoLog.clear();
    const GLuint shader = glCreateShader(ShaderType);
    if (shader == 0) {
        return false;
    }
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        // Read before the delete, which discards the log with the shader.
        readInfoLog(shader);
        glDeleteShader(shader);
        return false;
    }
    if (valid) {
        glDeleteShader(id);
    }
    id = shader;
    valid = true;

    std::string error;
    if (checkGLError(error)) {
        LOG_ERROR(initFunctionName(), "GL Error: %s", error.c_str());
    }
    return true;
}

template <GLenum ShaderType>
void TShaderObject<ShaderType>::readInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    std::vector<GLchar> buffer(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length + 1, nullptr, buffer.data());
    infoLog = buffer.data();
}

// The member definitions are not in the header, so a further stage type needs a line here and its
// extern counterpart there, or linking fails.
template class TShaderObject<GL_VERTEX_SHADER>;
template class TShaderObject<GL_TESS_CONTROL_SHADER>;
template class TShaderObject<GL_TESS_EVALUATION_SHADER>;
template class TShaderObject<GL_GEOMETRY_SHADER>;
template class TShaderObject<GL_FRAGMENT_SHADER>;
