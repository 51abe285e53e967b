/*
 * Covers shader objects and the programs linked from them. The fixture compiles one vertex and one
 * fragment shader, and makeProgram links that pair whenever a test needs a separate program. The
 * failure tests share a pattern: init returns false, and an object that was already valid keeps
 * its old GL object. Other tests count GL calls to show that uniform locations are cached and that
 * glUseProgram is skipped for the program already in use, a state shared between programs.
 */
#include "graphics/resource/CShaderProgram.h"

#include "support/GLCallCounter.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using testing_support::LogCapture;
using testing_support::ScopedGLCallCounter;

// The uniforms in this source and the next all feed an output, because a linker may drop unused
// ones, and their location would then be -1.
const char* const kVertexSource = R"(#version 410 core
layout(location = 0) in vec3 position;
uniform mat4 transform;
uniform vec3 offset;
void main() { gl_Position = transform * vec4(position + offset, 1.0); }
)";

const char* const kFragmentSource = R"(#version 410 core
uniform vec4 colour;
uniform float scale;
uniform int mode;
out vec4 fragColour;
void main() { fragColour = colour * scale + vec4(float(mode)); }
)";

// Hands each triangle on unchanged; it serves to give the link a third stage.
const char* const kGeometrySource = R"(#version 410 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
void main() {
    for (int i = 0; i < 3; ++i) {
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
)";

const char* const kBrokenSource = "#version 410 core\nvoid main() { undeclared = 1; }\n";

class ShaderTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(vertex.init(kVertexSource)) << vertex.getInfoLog();
        ASSERT_TRUE(fragment.init(kFragmentSource)) << fragment.getInfoLog();
    }

    CShaderProgram makeProgram() { return CShaderProgram(&vertex, nullptr, nullptr, nullptr, &fragment); }

    CVertexShader vertex;
    CFragmentShader fragment;
};

TEST_F(ShaderTest, CompileErrorKeepsLogUntilAGoodSourceCompiles) {
    CFragmentShader shader;
    EXPECT_FALSE(shader.init(kBrokenSource));
    EXPECT_FALSE(shader.isValid());
    EXPECT_EQ(shader.getId(), 0u);
    EXPECT_FALSE(shader.getInfoLog().empty());

    EXPECT_TRUE(shader.init(kFragmentSource));
    EXPECT_TRUE(shader.isValid());
    EXPECT_NE(shader.getId(), 0u);
    EXPECT_TRUE(shader.getInfoLog().empty());
}

TEST_F(ShaderTest, FailedRecompileKeepsThePreviousShader) {
    const GLuint compiled = vertex.getId();
    EXPECT_FALSE(vertex.init(kBrokenSource));
    // isValid tells whether a usable shader is there, not whether the last init worked: after this
    // failure it is still true. glIsShader confirms that the old object was not deleted.
    EXPECT_TRUE(vertex.isValid());
    EXPECT_EQ(vertex.getId(), compiled);
    EXPECT_EQ(glIsShader(compiled), GL_TRUE);
}

TEST_F(ShaderTest, PendingErrorIsReportedUnderTheInitThatChecks) {
    LogCapture log;
    // The invalid enum leaves an error flag set in GL before init starts. Init still succeeds, but
    // its own check finds the flag and logs it under its name, in which 35633 is the value of
    // GL_VERTEX_SHADER. An error logged there may therefore come from an earlier call.
    glEnable(0xFFFF);
    CVertexShader shader;
    EXPECT_TRUE(shader.init(kVertexSource));
    EXPECT_TRUE(shader.isValid());
    EXPECT_TRUE(log.contains("Error", "TShaderObject<35633>::init",
                             "GL Error: An unacceptable value is specified for an enumerated argument. "))
        << log.dump();

    // Reading a GL error clears it, so it has to be raised again for the program's check.
    glEnable(0xFFFF);
    CShaderProgram program = makeProgram();
    EXPECT_TRUE(program.isValid());
    EXPECT_TRUE(log.contains("Error", "CShaderProgram::init",
                             "GL Error: An unacceptable value is specified for an enumerated argument. "))
        << log.dump();
}

TEST_F(ShaderTest, ProgramLinksWithAndWithoutOptionalStages) {
    CShaderProgram plain = makeProgram();
    EXPECT_TRUE(plain.isValid());
    EXPECT_NE(plain.getId(), 0u);

    CGeometryShader geometry;
    ASSERT_TRUE(geometry.init(kGeometrySource)) << geometry.getInfoLog();
    CShaderProgram withGeometry(&vertex, nullptr, nullptr, &geometry, &fragment);
    EXPECT_TRUE(withGeometry.isValid());
    GLint attached = 0;
    // Vertex, geometry and fragment make 3: the shaders are still attached after linking.
    glGetProgramiv(withGeometry.getId(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 3);
}

TEST_F(ShaderTest, UnusableStagesFailTheLinkWithoutAnyGLCall) {
    const CVertexShader invalidVertex;
    const CFragmentShader invalidFragment;
    const CTessControlShader invalidTessControl;
    const CTessEvalShader invalidTessEval;
    const CGeometryShader invalidGeometry;
    struct Case {
        const char* name;
        const CVertexShader* vertex;
        const CTessControlShader* tessControl;
        const CTessEvalShader* tessEval;
        const CGeometryShader* geometry;
        const CFragmentShader* fragment;
    };
    // Vertex and fragment are required, so null fails as well as an invalid object. For the three
    // optional stages null means absent, and an invalid object fails.
    const Case cases[] = {
        {"no vertex", nullptr, nullptr, nullptr, nullptr, &fragment},
        {"invalid vertex", &invalidVertex, nullptr, nullptr, nullptr, &fragment},
        {"no fragment", &vertex, nullptr, nullptr, nullptr, nullptr},
        {"invalid fragment", &vertex, nullptr, nullptr, nullptr, &invalidFragment},
        {"invalid tessellation control", &vertex, &invalidTessControl, nullptr, nullptr, &fragment},
        {"invalid tessellation evaluation", &vertex, nullptr, &invalidTessEval, nullptr, &fragment},
        {"invalid geometry", &vertex, nullptr, nullptr, &invalidGeometry, &fragment},
    };
    LogCapture log;
    ScopedGLCallCounter<epoxy_glCreateProgram> createProgram("glCreateProgram");
    for (const Case& c : cases) {
        CShaderProgram program(c.vertex, c.tessControl, c.tessEval, c.geometry, c.fragment);
        EXPECT_FALSE(program.isValid()) << c.name;
        EXPECT_EQ(program.getId(), 0u) << c.name;
    }
    // The stages are checked before a GL program is created, and nothing is logged, so a caller
    // has to ask isValid.
    EXPECT_EQ(createProgram.count(), 0);
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(ShaderTest, LinkFailureKeepsTheLinkLog) {
    CFragmentShader withoutMain;
    // Compiles, since a missing main shows only when the stages are linked.
    ASSERT_TRUE(withoutMain.init("#version 410 core\nout vec4 c;\nvoid helper() { c = vec4(1.0); }\n"));
    LogCapture log;
    CShaderProgram program(&vertex, nullptr, nullptr, nullptr, &withoutMain);
    EXPECT_FALSE(program.isValid());
    EXPECT_EQ(program.getId(), 0u);
    EXPECT_FALSE(program.getInfoLog().empty());

    CShaderProgram linked = makeProgram();
    const GLuint linkedId = linked.getId();
    // Relinking a valid program with the bad shader returns false but leaves the earlier link in
    // place under the same id.
    EXPECT_FALSE(linked.init(&vertex, nullptr, nullptr, nullptr, &withoutMain));
    EXPECT_TRUE(linked.isValid());
    EXPECT_EQ(linked.getId(), linkedId);
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(ShaderTest, MissingUniformIsQueriedOnceThenAnsweredFromTheCache) {
    CShaderProgram program = makeProgram();
    LogCapture log;
    ScopedGLCallCounter<epoxy_glGetUniformLocation> queries("glGetUniformLocation");
    // Three lookups of one name make one query, so the answer -1 is cached like a real location.
    // GL ignores a uniform set at location -1, which is why no error is raised.
    program.setUniform("notDeclared", 1.0f);
    program.setUniform("notDeclared", 2.0f);
    EXPECT_EQ(program.getUniformLocation("notDeclared"), -1);
    EXPECT_EQ(queries.count(), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(ShaderTest, UseProgramIsIssuedOnlyWhenTheProgramChanges) {
    CShaderProgram neutral = makeProgram();
    CShaderProgram first = makeProgram();
    CShaderProgram second = makeProgram();
    // Puts a third program in use, so that the first counted activation is a real change.
    neutral.activate();
    {
        ScopedGLCallCounter<epoxy_glUseProgram> useProgram("glUseProgram");
        first.activate();
        second.activate();
        first.activate();
        // The current program is tracked across objects. A flag kept in each program would miss
        // the return to the first one and give 2.
        EXPECT_EQ(useProgram.count(), 3);
    }
    neutral.activate();
    ScopedGLCallCounter<epoxy_glUseProgram> useProgram("glUseProgram");
    first.activate();
    first.activate();
    first.setUniform("scale", 1.0f);
    EXPECT_EQ(useProgram.count(), 1);
}

TEST_F(ShaderTest, SetUniformMakesTheProgramCurrentAndSetsEachType) {
    CShaderProgram other = makeProgram();
    CShaderProgram program = makeProgram();
    // GL's uniform calls write to the program in use, so setUniform has to switch to its own
    // first; starting from another program makes that visible.
    other.activate();

    const glm::mat4 transform = glm::translate(glm::mat4(), glm::vec3(1.0f, 2.0f, 3.0f));
    program.setUniform("transform", transform);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program.getId());

    program.setUniform("offset", glm::vec3(4.0f, 5.0f, 6.0f));
    program.setUniform("colour", glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    program.setUniform("scale", 0.5f);
    program.setUniform("mode", 7);

    const GLuint id = program.getId();
    float matrix[16] = {};
    glGetUniformfv(id, program.getUniformLocation("transform"), matrix);
    // Column-major order puts the translation in elements 12 to 14, so x = 1 is at 12 and z = 3 at
    // 14.
    EXPECT_FLOAT_EQ(matrix[12], 1.0f);
    EXPECT_FLOAT_EQ(matrix[14], 3.0f);
    float vector[4] = {};
    glGetUniformfv(id, program.getUniformLocation("offset"), vector);
    EXPECT_FLOAT_EQ(vector[1], 5.0f);
    glGetUniformfv(id, program.getUniformLocation("colour"), vector);
    EXPECT_FLOAT_EQ(vector[2], 0.75f);
    float scale = 0.0f;
    glGetUniformfv(id, program.getUniformLocation("scale"), &scale);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    GLint mode = 0;
    glGetUniformiv(id, program.getUniformLocation("mode"), &mode);
    EXPECT_EQ(mode, 7);
}

} // namespace
