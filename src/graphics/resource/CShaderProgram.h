#pragma once

#include "graphics/resource/TShaderObject.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

// A linked GL program with cached uniform locations. The shader objects it is linked from stay with their owner.
class CShaderProgram {
public:
    // The tessellation and geometry stages may be null; the outcome of the link is read through isValid.
    CShaderProgram(const CVertexShader* vertex, const CTessControlShader* tessControl, const CTessEvalShader* tessEval,
                   const CGeometryShader* geometry, const CFragmentShader* fragment);
    ~CShaderProgram();
    CShaderProgram(const CShaderProgram&) = delete;
    CShaderProgram& operator=(const CShaderProgram&) = delete;

    bool init(const CVertexShader* vertex, const CTessControlShader* tessControl, const CTessEvalShader* tessEval,
              const CGeometryShader* geometry, const CFragmentShader* fragment);

    bool isValid() const { return valid; }
    GLuint getId() const { return id; }
    const std::string& getInfoLog() const { return infoLog; }

    // Issues glUseProgram only when another program is current.
    void activate();
    // Asks GL once per name and program lifetime; -1 for names the program does not have.
    GLint getUniformLocation(std::string_view name);

    // Each makes the program current. Names the program lacks cost no further GL call; an integer (a sampler's
    // unit) is sent only when it changes, so sampler units reach GL once per program.
    void setUniform(std::string_view name, const glm::mat4& value);
    // An array of matrices, from its first element on.
    void setUniform(std::string_view name, const glm::mat4* values, GLsizei count);
    void setUniform(std::string_view name, const glm::vec2& value);
    void setUniform(std::string_view name, const glm::vec3& value);
    void setUniform(std::string_view name, const glm::vec4& value);
    void setUniform(std::string_view name, GLint value);
    void setUniform(std::string_view name, float value);

private:
    static bool stagesUsable(const CVertexShader* vertex, const CTessControlShader* tessControl,
                             const CTessEvalShader* tessEval, const CGeometryShader* geometry,
                             const CFragmentShader* fragment);
    void readInfoLog(GLuint program);

    struct SUniform {
        GLint location;
        bool hasInteger;
        GLint integer;
    };
    SUniform& findUniform(std::string_view name);

    // The program made current through any CShaderProgram; the only user of glUseProgram, so it mirrors GL.
    static GLuint currentProgram;

    // Ordered with a transparent comparator so that lookups by string_view need no temporary string: the
    // renderers set uniforms by literal name every frame.
    std::map<std::string, SUniform, std::less<>> uniforms;
    std::string infoLog;
    GLuint id = 0;
    bool valid = false;
};
