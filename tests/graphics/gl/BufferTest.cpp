/*
 * Checks the vertex and index buffer wrappers in a real GL context, comparing what they report
 * about themselves with what GL says about the same buffer. The size and content queries go
 * through the binding target and not through a name, so the buffer has to be bound before them.
 * Refused input shows as an id of 0 together with a captured log entry.
 */
#include "graphics/gl/CIndexBuffer.h"
#include "graphics/gl/CVertexBuffer.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::LogCapture;

class BufferTest : public testing_support::GLTest {};

GLint boundBufferSize(GLenum target) {
    GLint bytes = 0;
    // Reads the buffer that is bound to the target at this moment. With nothing bound GL raises an
    // error and bytes stays 0, so callers bind first.
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    return bytes;
}

TEST_F(BufferTest, EmptyDataCreatesNoBuffer) {
    LogCapture log;
    const CVertexBuffer vertices(std::vector<float>{}, GL_STATIC_DRAW);
    EXPECT_FALSE(vertices.isValid());
    EXPECT_EQ(vertices.getId(), 0u);
    EXPECT_TRUE(log.contains("Error", "CVertexBuffer::CVertexBuffer", "Vertex buffer data is empty.")) << log.dump();

    const CIndexBuffer indices(std::vector<std::uint32_t>{}, GL_STATIC_DRAW);
    EXPECT_FALSE(indices.isValid());
    EXPECT_EQ(indices.getId(), 0u);
    EXPECT_EQ(indices.getSize(), 0u);
    EXPECT_TRUE(log.contains("Error", "CIndexBuffer::CIndexBuffer", "Index buffer data is empty.")) << log.dump();
}

TEST_F(BufferTest, DataIsUploadedAndNothingStaysBound) {
    const CVertexBuffer vertices({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, GL_STATIC_DRAW);
    EXPECT_TRUE(vertices.isValid());
    EXPECT_EQ(vertices.getSize(), 6u);
    const CIndexBuffer indices({0, 1, 2}, GL_STATIC_DRAW);
    EXPECT_TRUE(indices.isValid());
    EXPECT_EQ(indices.getSize(), 3u);

    // Starting from -1 keeps a query that fails from looking like the expected 0.
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    vertices.bind();
    EXPECT_EQ(boundBufferSize(GL_ARRAY_BUFFER), 6 * static_cast<GLint>(sizeof(float)));
    float stored[6] = {};
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(stored), stored);
    EXPECT_FLOAT_EQ(stored[5], 6.0f);
    vertices.unbind();
}

TEST_F(BufferTest, SetDataPutsTheFloatsOnTheGPUAndTakesTheirCount) {
    CVertexBuffer buffer(GL_DYNAMIC_DRAW);
    EXPECT_NE(buffer.getId(), 0u);
    EXPECT_FALSE(buffer.isValid());
    EXPECT_EQ(buffer.getSize(), 0u);

    // The second array is shorter than the first, which shows that the store is replaced and not
    // partly overwritten: after 4 floats (16 bytes) come 2, and GL must then report 8 bytes.
    for (const std::vector<float>& data :
         {std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}, std::vector<float>{5.0f, 6.0f}}) {
        buffer.setData(data);
        EXPECT_TRUE(buffer.isValid());
        EXPECT_EQ(buffer.getSize(), data.size());
        buffer.bind();
        EXPECT_EQ(boundBufferSize(GL_ARRAY_BUFFER), static_cast<GLint>(data.size() * sizeof(float)));
        std::vector<float> stored(data.size(), 0.0f);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(stored.size() * sizeof(float)), stored.data());
        EXPECT_EQ(stored, data);
        buffer.unbind();
    }
}

TEST_F(BufferTest, DestructionDeletesTheGLBuffer) {
    // Kept outside the inner scope so that the name can still be queried after the buffer object
    // is destroyed.
    GLuint name = 0;
    {
        const CVertexBuffer buffer({1.0f}, GL_STATIC_DRAW);
        name = buffer.getId();
        EXPECT_EQ(glIsBuffer(name), GL_TRUE);
    }
    EXPECT_EQ(glIsBuffer(name), GL_FALSE);
}

} // namespace
