/*
 * Checks ARenderer::drawMesh by counting the white pixels it leaves in a small off-screen target.
 * The fixture clears the target to black and makes a white program current; each test then hands a
 * mesh to drawMesh, which receives no program and so draws with the current one. The expected
 * counts follow from the area of the triangles, so a vertex too many or too few changes the
 * result.
 */
#include "graphics/renderer/base/ARenderer.h"

#include "graphics/resource/CMesh.h"
#include "graphics/resource/CShaderProgram.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The smallest concrete renderer: only the shared drawing primitive is under test.
class DrawingRenderer : public ARenderer {
public:
    void draw(IScene&, ICamera&, IWindow&, IGraphicsResourceManager&) override {}
    const SObjectCounts& getObjectCounts() const override { return counts; }
    SObjectCounts counts;
};

// Draws meshes with a program that colours every covered pixel white, into a 16 x 16 target.
class ARendererTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        // The null pointer allocates storage without defining its contents; the clear below makes
        // every pixel black before anything is counted.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &frameBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Without culling and depth testing, coverage depends on the triangles' positions alone,
        // not on their winding or depth.
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        makeWhiteProgramCurrent();
    }

    void TearDown() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &frameBuffer);
        glDeleteTextures(1, &target);
    }

    // Through CShaderProgram, which keeps track of the current program for the other tests of this binary.
    void makeWhiteProgramCurrent() {
        // Positions pass through unchanged with w = 1, so mesh coordinates are clip coordinates
        // and no matrix has to be set.
        ASSERT_TRUE(vertex.init("#version 410 core\n"
                                "layout(location = 0) in vec3 position;\n"
                                "void main() { gl_Position = vec4(position, 1.0); }\n"));
        ASSERT_TRUE(fragment.init("#version 410 core\n"
                                  "out vec4 color;\n"
                                  "void main() { color = vec4(1.0); }\n"));
        program = std::make_unique<CShaderProgram>(&vertex, nullptr, nullptr, nullptr, &fragment);
        ASSERT_TRUE(program->isValid());
        program->activate();
    }

    int countWhitePixels() const {
        std::vector<std::uint8_t> pixels(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Red alone is enough, since the target holds nothing but the black of the clear and
            // the white of the shader.
            count += pixels[i] == 255 ? 1 : 0;
        }
        return count;
    }

    static constexpr int kSize = 16;
    GLuint target = 0;
    GLuint frameBuffer = 0;
    CVertexShader vertex;
    CFragmentShader fragment;
    // Declared after the shaders, so it is destroyed before the objects whose addresses it was
    // given.
    std::unique_ptr<CShaderProgram> program;
    DrawingRenderer renderer;
};

// Two triangles covering the left half of clip space, then one covering a corner of the right half.
const std::vector<float> kPositions = {-1, -1, 0, 0, -1, 0,  0, 1, 0,  -1, -1, 0,     0, 1,
                                       0,  -1, 1, 0, 0,  -1, 0, 1, -1, 0,  1,  -0.5f, 0};

TEST_F(ARendererTest, NonIndexedMeshDrawsEveryVertexOfItsPositionBuffer) {
    // 18 floats are six vertices, the two triangles of the left half.
    const CMesh leftHalf(std::vector<float>(kPositions.begin(), kPositions.begin() + 18), {}, {}, {},
                         EPrimitiveType::Triangle);
    renderer.drawMesh(&leftHalf);
    // The edge at x = 0 lies on the border between pixel columns 7 and 8, not on pixel centres, so
    // the count is exactly 16 * 16 / 2 = 128.
    EXPECT_EQ(countWhitePixels(), kSize * kSize / 2);
}

TEST_F(ARendererTest, IndexedMeshDrawsItsIndicesOnly) {
    // The indices name the left half only; the corner triangle's vertices stay unused.
    const CMesh mesh(kPositions, {0, 1, 2, 3, 4, 5}, {}, {}, EPrimitiveType::Triangle);
    // Drawing all nine vertices instead would add the corner triangle, 8 pixels wide and 4 high,
    // and push the count above 128.
    renderer.drawMesh(&mesh);
    EXPECT_EQ(countWhitePixels(), kSize * kSize / 2);
    // Starts at -1 so that a query that writes nothing cannot pass for the expected 0, which means
    // drawMesh left no vertex array bound.
    GLint boundArray = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    EXPECT_EQ(boundArray, 0);
}

TEST_F(ARendererTest, MissingOrUnusableMeshIsLoggedAndNotDrawn) {
    // Capturing starts before the empty mesh is built, so the total of two entries leaves room for
    // one per drawMesh call and none from the constructor.
    testing_support::LogCapture log;
    const CMesh failed({}, {}, {}, {}, EPrimitiveType::Triangle);
    renderer.drawMesh(nullptr);
    renderer.drawMesh(&failed);
    EXPECT_EQ(countWhitePixels(), 0);
    EXPECT_EQ(log.entries().size(), 2u) << log.dump();
    EXPECT_TRUE(
        log.contains("Error", "ARenderer::drawMesh", "Mesh cannot be drawn, it is missing or was not initialized."));
}

} // namespace
