/*
 * Checks CMesh first by the GL state it sets up, then by the pixels it yields. MeshTest builds
 * meshes from small arrays and asks GL which attributes and buffers the mesh's vertex array
 * recorded. MeshDrawTest adds a shader pair, an 8 by 8 colour target and a minimal renderer, draws
 * through drawMesh and counts red pixels. Attribute queries answer for the vertex array bound at
 * that moment, so the tests bind the mesh's array before asking and unbind it afterwards.
 */
#include "graphics/resource/CMesh.h"

#include "graphics/gl/CFrameBuffer.h"
#include "graphics/gl/CTexture.h"
#include "graphics/renderer/base/ARenderer.h"
#include "graphics/resource/CShaderProgram.h"

#include "support/GLCallCounter.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using testing_support::LogCapture;
using testing_support::ScopedGLCallCounter;

// One square over the whole clip space in two forms: four corners with two index triples sharing
// the diagonal from 0 to 2, and six written-out vertices, 18 floats, for drawing without indices.
const std::vector<float> kQuadCorners = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
const std::vector<std::uint32_t> kQuadIndices = {0, 1, 2, 0, 2, 3};
const std::vector<float> kQuadTriangles = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};

// The smallest concrete renderer: meshes are drawn through the renderers' own drawMesh.
class MeshDrawingRenderer : public ARenderer {
public:
    void draw(IScene&, ICamera&, IWindow&, IGraphicsResourceManager&) override {}
    const SObjectCounts& getObjectCounts() const override { return counts; }
    SObjectCounts counts;
};

bool attributeEnabled(GLuint index) {
    GLint enabled = GL_FALSE;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled == GL_TRUE;
}

GLint attributeSize(GLuint index) {
    GLint size = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    return size;
}

class MeshTest : public testing_support::GLTest {};

TEST_F(MeshTest, AttributesFollowTheBuffersTheMeshHas) {
    // Lines are used because a triangle mesh without normals gets computed ones, which would turn
    // attribute 1 on.
    const CMesh positionsOnly(kQuadCorners, {}, {}, {}, EPrimitiveType::Line);
    ASSERT_NE(positionsOnly.getVertexArray(), nullptr);
    positionsOnly.getVertexArray()->bind();
    EXPECT_TRUE(attributeEnabled(0));
    EXPECT_FALSE(attributeEnabled(1));
    EXPECT_FALSE(attributeEnabled(2));
    positionsOnly.getVertexArray()->unbind();

    // For four corners, 12 floats are three per normal and 8 are two per texture coordinate,
    // matching the attribute sizes checked below.
    const std::vector<float> normals(12, 0.5f);
    const std::vector<float> texCoords(8, 0.25f);
    const CMesh complete(kQuadCorners, kQuadIndices, normals, texCoords, EPrimitiveType::Triangle);
    complete.getVertexArray()->bind();
    EXPECT_TRUE(attributeEnabled(0) && attributeEnabled(1) && attributeEnabled(2));
    EXPECT_EQ(attributeSize(0), 3);
    EXPECT_EQ(attributeSize(1), 3);
    EXPECT_EQ(attributeSize(2), 2);
    // The vertex array records the index buffer, so drawing binds nothing else.
    GLint elementBuffer = -1;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    EXPECT_EQ(static_cast<GLuint>(elementBuffer), complete.getIndexBuffer()->getId());
    complete.getVertexArray()->unbind();

    GLint vertexArray = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0);
}

// Finds the normals' buffer through attribute 1 of the mesh's vertex array, then copies its
// content back from GL. Twelve vertices make 36 floats, or 144 bytes. The GL_ARRAY_BUFFER binding
// is not part of a vertex array, so it can be set after unbinding and is reset to 0 at the end.
std::vector<float> readNormals(const CMesh& mesh, std::size_t vertices) {
    std::vector<float> normals(vertices * 3);
    mesh.getVertexArray()->bind();
    GLint buffer = 0;
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    mesh.getVertexArray()->unbind();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(normals.size() * sizeof(float)), normals.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return normals;
}

TEST_F(MeshTest, TrianglesWithoutNormalsGetSmoothNormalsFromTheirFaces) {
    // A roof of two faces, 45 degrees to each side of a ridge along z; the ridge is stored twice (non-indexed),
    // and the eaves face straight along each face.
    const std::vector<float> roof = {-1, 0, 1, 0, 1, 1, 0, 1, -1, 1,  0, 1, 1, 0, -1, 0,  1, -1,
                                     0,  1, 1, 1, 0, 1, 0, 1, -1, -1, 0, 1, 0, 1, -1, -1, 0, -1};
    testing_support::LogCapture log;
    const CMesh mesh(roof, {}, {}, {}, EPrimitiveType::Triangle);
    EXPECT_TRUE(log.contains("Debug", "CMesh::init", "Mesh has no normals, smooth normals computed from its faces."))
        << log.dump();
    const std::vector<float> normals = readNormals(mesh, roof.size() / 3);
    // Left faces have the cross product (-2, 2, 0), right faces (2, 2, 0). At the ridge they add
    // up to a vector along y alone; at an eave only one of them occurs, and normalising it gives 1
    // / sqrt(2) = 0.7071 in size for x and y. The ridge result needs vertices at equal positions
    // to share a normal even without indices.
    for (std::size_t vertex = 0; vertex < roof.size() / 3; ++vertex) {
        const float x = roof[vertex * 3];
        // The ridge (x = 0) points straight up; the eaves lean out at 45 degrees.
        const float expectedX = x == 0.0f ? 0.0f : (x < 0.0f ? -0.7071f : 0.7071f);
        const float expectedY = x == 0.0f ? 1.0f : 0.7071f;
        EXPECT_NEAR(normals[vertex * 3], expectedX, 1e-4f) << "vertex " << vertex;
        EXPECT_NEAR(normals[vertex * 3 + 1], expectedY, 1e-4f) << "vertex " << vertex;
        EXPECT_NEAR(normals[vertex * 3 + 2], 0.0f, 1e-4f) << "vertex " << vertex;
    }
}

TEST_F(MeshTest, MissingPositionsOrUnknownTypeFailInitAndLeaveNoVertexArray) {
    struct Case {
        const char* name;
        std::vector<float> positions;
        EPrimitiveType type;
    };
    const Case cases[] = {
        {"type 4", kQuadCorners, EPrimitiveType::Unknown},
        {"no positions", {}, EPrimitiveType::Triangle},
    };
    LogCapture log;
    for (const Case& c : cases) {
        // A constructor can't return a result, so the null buffers and the Unknown type stand for
        // failure. Calling init with the same data then shows the false it returns. Neither way
        // logs anything.
        CMesh mesh(c.positions, {}, {}, {}, c.type);
        EXPECT_EQ(mesh.getVertexArray(), nullptr) << c.name;
        EXPECT_EQ(mesh.getPositionBuffer(), nullptr) << c.name;
        EXPECT_EQ(mesh.getPrimitiveType(), EPrimitiveType::Unknown) << c.name;
        EXPECT_FALSE(mesh.init(c.positions, {}, {}, {}, c.type)) << c.name;
    }
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(MeshTest, PrimitiveTypesMapToGL) {
    LogCapture log;
    EXPECT_EQ(CMesh::toGLPrimitive(EPrimitiveType::Point), static_cast<GLenum>(GL_POINTS));
    EXPECT_EQ(CMesh::toGLPrimitive(EPrimitiveType::Line), static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(CMesh::toGLPrimitive(EPrimitiveType::Triangle), static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_TRUE(log.entries().empty());

    // An out-of-range value such as 7 still gives a drawable type, but with an error in the log.
    EXPECT_EQ(CMesh::toGLPrimitive(static_cast<EPrimitiveType>(7)), static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_TRUE(
        log.contains("Error", "CMesh::toGLPrimitive", "Invalid or unknown primitive type, default triangle type used."))
        << log.dump();
}

TEST_F(MeshTest, ReinitKeepsOptionalBuffersWhoseArraysAreEmpty) {
    CMesh mesh(kQuadCorners, kQuadIndices, std::vector<float>(12, 0.0f), {}, EPrimitiveType::Triangle);
    const CIndexBuffer* indices = mesh.getIndexBuffer();
    // Empty arrays leave the existing optional buffers alone, so passing {} does not remove the
    // indices or normals of the first call. The positions and the type are replaced: 6 vertices of
    // 3 floats give 18.
    ASSERT_TRUE(mesh.init(kQuadTriangles, {}, {}, {}, EPrimitiveType::Line));
    EXPECT_EQ(mesh.getIndexBuffer(), indices);
    EXPECT_EQ(mesh.getPositionBuffer()->getSize(), 18u);
    EXPECT_EQ(mesh.getPrimitiveType(), EPrimitiveType::Line);
    mesh.getVertexArray()->bind();
    EXPECT_TRUE(attributeEnabled(1));
    mesh.getVertexArray()->unbind();
}

TEST_F(MeshTest, BoundingRadiusIsTheFarthestVertexFromTheOrigin) {
    // The vertex (1, 2, 2) lies sqrt(1 + 4 + 4) = 3 from the origin. The middle of the mesh plays
    // no part, nor does the sign: after the next init, (0, -4, 0) gives 4.
    CMesh mesh({0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f, -0.5f, 0.0f, 0.0f}, {}, {}, {}, EPrimitiveType::Triangle);
    EXPECT_FLOAT_EQ(mesh.getBoundingRadius(), 3.0f);
    ASSERT_TRUE(mesh.init({0.0f, -4.0f, 0.0f}, {}, {}, {}, EPrimitiveType::Point));
    EXPECT_FLOAT_EQ(mesh.getBoundingRadius(), 4.0f);
}

// Draws meshes into a small colour target and reads the pixels back.
class MeshDrawTest : public MeshTest {
protected:
    static constexpr int kSize = 8;

    void SetUp() override {
        MeshTest::SetUp();
        // Positions go through unchanged as clip coordinates, so a mesh from -1 to 1 fills the
        // target.
        vertex.init("#version 410 core\nlayout(location = 0) in vec3 position;\n"
                    "void main() { gl_Position = vec4(position, 1.0); }\n");
        fragment.init("#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0, 0.0, 0.0, 1.0); }\n");
        program = std::make_unique<CShaderProgram>(&vertex, nullptr, nullptr, nullptr, &fragment);
        ASSERT_TRUE(program->isValid());
        target = std::make_shared<CTexture>();
        ASSERT_TRUE(target->init(kSize, kSize, GL_RGBA8));
        frameBuffer.attach(target, GL_COLOR_ATTACHMENT0);
    }

    // Runs before the fixture's members are destroyed, so the frame buffer is unbound by the time
    // it goes.
    void TearDown() override { CFrameBuffer::unbind(); }

    // Number of pixels that came out red.
    int drawAndCountRed(const CMesh& mesh) {
        frameBuffer.bind(GL_FRAMEBUFFER);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        program->activate();
        renderer.drawMesh(&mesh);
        std::array<std::uint8_t, kSize * kSize * 4> pixels{};
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int red = 0;
        // Four bytes per pixel, 256 in all. The black background has no green either, so the red
        // byte is what sets drawn pixels apart.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            red += (pixels[i] == 255 && pixels[i + 1] == 0) ? 1 : 0;
        }
        return red;
    }

    CVertexShader vertex;
    CFragmentShader fragment;
    std::unique_ptr<CShaderProgram> program;
    std::shared_ptr<CTexture> target;
    CFrameBuffer frameBuffer;
    MeshDrawingRenderer renderer;
};

TEST_F(MeshDrawTest, IndexedAndNonIndexedMeshesCoverTheQuad) {
    const CMesh indexed(kQuadCorners, kQuadIndices, {}, {}, EPrimitiveType::Triangle);
    EXPECT_TRUE(indexed.hasIndexBuffer());
    EXPECT_EQ(indexed.getIndexBuffer()->getSize(), 6u);
    {
        // The vertex array holds every buffer: a draw binds nothing else.
        const ScopedGLCallCounter<epoxy_glBindBuffer> bufferBinds("glBindBuffer");
        // Both counters start after the mesh has uploaded its buffers and end with this block, so
        // the draw alone is measured.
        const ScopedGLCallCounter<epoxy_glDrawElements> draws("glDrawElements");
        EXPECT_EQ(drawAndCountRed(indexed), kSize * kSize);
        EXPECT_EQ(bufferBinds.count(), 0);
        EXPECT_EQ(draws.count(), 1);
    }

    const CMesh arrays(kQuadTriangles, {}, {}, {}, EPrimitiveType::Triangle);
    EXPECT_FALSE(arrays.hasIndexBuffer());
    EXPECT_EQ(arrays.getPositionBuffer()->getSize() / 3, 6u);
    EXPECT_EQ(drawAndCountRed(arrays), kSize * kSize);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDrawTest, LineMeshDrawsOnlyItsLine) {
    const float y = 0.125f; // centre of a pixel row
    // Eight rows share the range from -1 to 1, so each is 0.25 high and 0.125 is the middle of the
    // row from 0 to 0.25. A line at y = 0 would lie on the border between two rows. From x = -1 to
    // 1 it crosses all columns, which gives kSize red pixels.
    const CMesh line({-1.0f, y, 0.0f, 1.0f, y, 0.0f}, {}, {}, {}, EPrimitiveType::Line);
    EXPECT_EQ(drawAndCountRed(line), kSize);
}

} // namespace
