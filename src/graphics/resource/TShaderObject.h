#pragma once

#include <epoxy/gl.h>

#include <string>

// One compiled GLSL stage of the GL shader type given as template argument; owns its GL shader.
template <GLenum ShaderType>
class TShaderObject {
public:
    TShaderObject() = default;
    ~TShaderObject();
    TShaderObject(const TShaderObject&) = delete;
    TShaderObject& operator=(const TShaderObject&) = delete;

    // Compiles the source; on failure the compile log is kept and the previous shader (if any) stays.
    bool init(const std::string& source);

    GLuint getId() const { return id; }
    bool isValid() const { return valid; }
    const std::string& getInfoLog() const { return infoLog; }

private:
    static const char* initFunctionName();
    void readInfoLog(GLuint shader);

    std::string infoLog;
    GLuint id = 0;
    bool valid = false;
};

using CVertexShader = TShaderObject<GL_VERTEX_SHADER>;
using CTessControlShader = TShaderObject<GL_TESS_CONTROL_SHADER>;
using CTessEvalShader = TShaderObject<GL_TESS_EVALUATION_SHADER>;
using CGeometryShader = TShaderObject<GL_GEOMETRY_SHADER>;
using CFragmentShader = TShaderObject<GL_FRAGMENT_SHADER>;

extern template class TShaderObject<GL_VERTEX_SHADER>;
extern template class TShaderObject<GL_TESS_CONTROL_SHADER>;
extern template class TShaderObject<GL_TESS_EVALUATION_SHADER>;
extern template class TShaderObject<GL_GEOMETRY_SHADER>;
extern template class TShaderObject<GL_FRAGMENT_SHADER>;
