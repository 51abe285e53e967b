/*
 * Links compiled stages into a GL program and sets its uniforms. init checks the stages, links a
 * new program and swaps it in only on success. The setUniform overloads share one path: look the
 * name up through findUniform, make the program current with activate, then send the value if the
 * location exists. The order matters because glUniform calls act on the current program.
 * currentProgram is shared by all objects, so a glUseProgram issued elsewhere would make activate
 * skip a needed switch.
 */
#include "graphics/resource/CShaderProgram.h"

#include "debug/CLogger.h"
#include "graphics/gl/GLError.h"

#include <glm/gtc/type_ptr.hpp>

#include <utility>
#include <vector>

// 0 is GL's value for no program, the state a new context starts in.
GLuint CShaderProgram::currentProgram = 0;

namespace {

// A null stage counts as usable because it is simply left out of the link; one that was given must
// have compiled.
template <typename Shader>
bool optionalStageUsable(const Shader* shader) {
    return shader == nullptr || shader->isValid();
}

template <typename Shader>
void attachIfGiven(GLuint program, const Shader* shader) {
    if (shader != nullptr) {
        glAttachShader(program, shader->getId());
    }
}

} // namespace

CShaderProgram::CShaderProgram(const CVertexShader* vertex, const CTessControlShader* tessControl,
                               const CTessEvalShader* tessEval, const CGeometryShader* geometry,
                               const CFragmentShader* fragment) {
    init(vertex, tessControl, tessEval, geometry, fragment);
}

CShaderProgram::~CShaderProgram() {
    // valid is set only after a successful link, so a program that never linked has nothing to
    // delete.
    if (valid) {
        glDeleteProgram(id);
    }
}

bool CShaderProgram::stagesUsable(const CVertexShader* vertex, const CTessControlShader* tessControl,
                                  const CTessEvalShader* tessEval, const CGeometryShader* geometry,
                                  const CFragmentShader* fragment) {
    const bool requiredUsable = vertex != nullptr && vertex->isValid() && fragment != nullptr && fragment->isValid();
    return requiredUsable && optionalStageUsable(geometry) && optionalStageUsable(tessControl) &&
           optionalStageUsable(tessEval);
}

bool CShaderProgram::init(const CVertexShader* vertex, const CTessControlShader* tessControl,
                          const CTessEvalShader* tessEval, const CGeometryShader* geometry,
                          const CFragmentShader* fragment) {
    if (!stagesUsable(vertex, tessControl, tessEval, geometry, fragment)) {
        return false;
    }
    const GLuint program = glCreateProgram();
    attachIfGiven(program, vertex);
    attachIfGiven(program, fragment);
    attachIfGiven(program, geometry);
    attachIfGiven(program, tessControl);
    attachIfGiven(program, tessEval);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The log has to be read before the delete, since GL discards it with the program. id, valid
    // and uniforms are still untouched here, so a program from an earlier init stays in place.
    if (linked == GL_FALSE) {
        readInfoLog(program);
        glDeleteProgram(program);
        return false;
    }
    if (valid) {
        glDeleteProgram(id);
    }
    id = program;
    valid = true;
    // Locations and integer values belong to one program: the new one may place the same names
    // elsewhere and starts with its own uniform values.
    uniforms.clear();

    std::string error;
    // Only logged: the link status has already decided the result.
    if (checkGLError(error)) {
        LOG_ERROR("CShaderProgram::init", "GL Error: %s", error.c_str());
    }
    return true;
}

void CShaderProgram::readInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    // The extra zeroed element keeps the text terminated, so it can be assigned as a C string.
    std::vector<GLchar> buffer(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length + 1, nullptr, buffer.data());
    infoLog = buffer.data();
}

void CShaderProgram::activate() {
    if (currentProgram != id) {
        glUseProgram(id);
        currentProgram = id;
    }
}

GLint CShaderProgram::getUniformLocation(std::string_view name) {
    return findUniform(name).location;
}

// The reference survives later insertions, because std::map does not move its elements; clearing
// the cache in init ends it.
CShaderProgram::SUniform& CShaderProgram::findUniform(std::string_view name) {
    const auto cached = uniforms.find(name);
    if (cached != uniforms.end()) {
        return cached->second;
    }
    // GL needs a null-terminated name, which a string_view does not promise, so a miss copies it.
    // A location of -1 is cached as well, which spares asking again for a missing name.
    std::string key(name);
    const GLint location = glGetUniformLocation(id, key.c_str());
    return uniforms.emplace(std::move(key), SUniform{location, false, 0}).first->second;
}

void CShaderProgram::setUniform(std::string_view name, const glm::mat4& value) {
    const GLint location = getUniformLocation(name);
    activate();
    if (location < 0) {
        return;
    }
    // No transpose is needed: glm stores matrices by column, as GL reads them.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void CShaderProgram::setUniform(std::string_view name, const glm::mat4* values, GLsizei count) {
    const GLint location = getUniformLocation(name);
    activate();
    if (location < 0) {
        return;
    }
    // values must point to at least count matrices lying one after another, as GL reads them all
    // from the first one's address.
    glUniformMatrix4fv(location, count, GL_FALSE, glm::value_ptr(values[0]));
}

void CShaderProgram::setUniform(std::string_view name, const glm::vec2& value) {
    const GLint location = getUniformLocation(name);
    activate();
    if (location < 0) {
        return;
    }
    glUniform2f(location, value.x, value.y);
}

void CShaderProgram::setUniform(std::string_view name, const glm::vec3& value) {
    const GLint location = getUniformLocation(name);
    activate();
    if (location < 0) {
        return;
    }
    glUniform3f(location, value.x, value.y, value.z);
}

void CShaderProgram::setUniform(std::string_view name, const glm::vec4& value) {
    const GLint location = getUniformLocation(name);
    activate();
    if (location < 0) {
        return;
    }
    glUniform4f(location, value.x, value.y, value.z, value.w);
}

// Remembers the last integer sent under the name: setting 3 twice sends it once, and a following 4
// is sent again. hasInteger tells a stored 0 from the initial 0, so a first value of 0 still goes
// out.
void CShaderProgram::setUniform(std::string_view name, GLint value) {
    SUniform& uniform = findUniform(name);
    activate();
    if (uniform.location < 0 || (uniform.hasInteger && uniform.integer == value)) {
        return;
    }
    glUniform1i(uniform.location, value);
    uniform.hasInteger = true;
    uniform.integer = value;
}

void CShaderProgram::setUniform(std::string_view name, float value) {
    const GLint location = getUniformLocation(name);
    activate();
    if (location < 0) {
        return;
    }
    glUniform1f(location, value);
}
