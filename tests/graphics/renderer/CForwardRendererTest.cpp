/*
 * Draws small scenes with the real renderer in an OpenGL context and checks the outcome through
 * single pixels, object counts and log lines. The fixture writes shaders, materials and a texture
 * to a temporary directory, connects the graphics manager to the resource manager, then creates
 * the renderer and loads the resources. A test adds objects to the scene, and each pixel it asks
 * for draws a whole frame first, so two reads make two frames. The last test stands outside the
 * fixture because it needs the default program's files to be absent.
 */
#include "graphics/renderer/CForwardRenderer.h"

#include "camera/StaticCamera.h"
#include "graphics/resource/CGraphicsResourceManager.h"
#include "graphics/window/IWindow.h"
#include "resource/core/CResourceManager.h"
#include "scene/CScene.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

const char* const kVertex = R"(#version 410 core
layout(location = 0) in vec3 position;
layout(location = 2) in vec2 texcoord;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
out vec2 uv;
void main() {
    uv = texcoord;
    gl_Position = projection * view * model * vec4(position, 1.0);
}
)";
const char* const kDiffuseFragment = R"(#version 410 core
in vec2 uv;
uniform sampler2D diffuse_texture;
out vec4 colour;
void main() { colour = texture(diffuse_texture, uv); }
)";
// Has no uv input although the shared vertex shader writes one; GLSL lets a vertex output go
// unread, so both programs can use flat.vert.
const char* const kGreenFragment = R"(#version 410 core
out vec4 colour;
void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }
)";

class TestWindow : public IWindow {
public:
    unsigned int getWidth() const override { return size(0); }
    unsigned int getHeight() const override { return size(1); }
    void makeContextCurrent() override { testing_support::ensureGLContext(); }

private:
    // Asks GLFW for the size in pixels, not in screen coordinates, because the glReadPixels
    // position is worked out from it. The extent stays zero if GLFW reports nothing.
    static unsigned int size(int axis) {
        int extent[2] = {0, 0};
        glfwGetFramebufferSize(testing_support::ensureGLContext(), &extent[0], &extent[1]);
        return static_cast<unsigned int>(extent[axis]);
    }
};

// Encodes one RGBA texel, so the sampled colour is the same wherever on the quad the pixel is
// read.
void writePng(const std::string& path, std::array<unsigned char, 4> rgba) {
    std::vector<unsigned char> png;
    lodepng::encode(png, rgba.data(), 1, 1);
    lodepng::save_file(png, path);
}

// Two materials: a red diffuse texture drawn by the default program, and a custom program painting green.
class CForwardRendererTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        dir.writeFile("data/shadersource/flat.vert", kVertex);
        dir.writeFile("data/shadersource/diffuse.frag", kDiffuseFragment);
        dir.writeFile("data/shadersource/green.frag", kGreenFragment);
        // The renderer itself loads this path as its default program, so the name must match the
        // one in the creation error checked by the last test.
        dir.writeFile("data/shader/forward_test_0.ini",
                      "[vertex]\nfile=data/shadersource/flat.vert\n[fragment]\nfile=data/shadersource/diffuse.frag\n");
        dir.writeFile("data/shader/green.ini",
                      "[vertex]\nfile=data/shadersource/flat.vert\n[fragment]\nfile=data/shadersource/green.frag\n");
        dir.copyFromSource("data/mesh/screen_quad.obj");
        writePng("red.png", {255, 0, 0, 255});
        // Names no shader, which leaves the material to the default program; green.ini below names
        // one and has no texture.
        dir.writeFile("red.ini", "[diffuse]\nfile=red.png\n");
        dir.writeFile("green.ini", "[shader]\nfile=data/shader/green.ini\n");

        // Registered before the renderer is created and the resources are loaded, so that the
        // graphics manager is already listening when they arrive.
        resources.addResourceListener(&graphics);
        renderer.reset(CForwardRenderer::create(&resources));
        // A fatal failure here or below keeps the test body from running, so tests can use the
        // renderer and the ids without checking them again.
        ASSERT_NE(renderer, nullptr);
        quad = resources.loadMesh("data/mesh/screen_quad.obj");
        red = resources.loadMaterial("red.ini");
        green = resources.loadMaterial("green.ini");
        ASSERT_NE(quad, -1);
        ASSERT_NE(red, -1);
        ASSERT_NE(green, -1);
    }

    // A quad of half size at (x, 0, 0), seen from z = 3.
    void addQuad(float x, ResourceId mesh, ResourceId material) {
        scene.addSceneObject(mesh, material, glm::vec3(x, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.4f));
    }

    std::array<unsigned char, 4> drawAndRead(float x) { return drawAndRead(*renderer, graphics, x); }

    // Takes the renderer and its graphics manager as arguments so that a test can draw the shared
    // scene with a second pair.
    std::array<unsigned char, 4> drawAndRead(CForwardRenderer& drawing, CGraphicsResourceManager& drawn, float x) {
        StaticCamera camera(glm::lookAt(glm::vec3(0, 0, 3), glm::vec3(0), glm::vec3(0, 1, 0)),
                            glm::perspective(1.0f, 1.0f, 0.1f, 100.0f), glm::vec3(0, 0, 3));
        drawing.draw(scene, camera, window, drawn);
        // Projects x at z = 0 to the window: the camera is 3 away with a vertical field of view of
        // 1 radian and aspect 1, so the visible half width is 3 * tan(0.5), about 1.64. For x = 1
        // in a window 256 wide, ndc is 0.61 and px is 206. An x beyond 1.64 either way would fall
        // outside the window.
        const float ndc = x / (3.0f * std::tan(0.5f));
        const GLint px = static_cast<GLint>((ndc * 0.5f + 0.5f) * static_cast<float>(window.getWidth()));
        std::array<unsigned char, 4> pixel{};
        // The middle row fits because addQuad places its objects at y = 0.
        glReadPixels(px, static_cast<GLint>(window.getHeight() / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    ScopedTempDir dir;
    // Members are destroyed in reverse order: the renderer goes before both managers, and the
    // graphics manager before the resource manager it listens to. Keep this order when adding
    // members.
    CResourceManager resources;
    CGraphicsResourceManager graphics;
    TestWindow window;
    CScene scene;
    std::unique_ptr<CForwardRenderer> renderer;
    ResourceId quad = -1;
    ResourceId red = -1;
    ResourceId green = -1;
};

TEST_F(CForwardRendererTest, EmptySceneClearsToGrey) {
    const auto pixel = drawAndRead(0.0f);
    // 153 is 0.6 * 255; the tolerance of 1 allows for rounding in the frame buffer.
    EXPECT_NEAR(pixel[0], 153, 1);
    EXPECT_NEAR(pixel[1], 153, 1);
    EXPECT_NEAR(pixel[2], 153, 1);
}

TEST_F(CForwardRendererTest, DefaultAndCustomProgramsDrawTheirObjects) {
    addQuad(-1.0f, quad, red);
    addQuad(1.0f, quad, green);
    // Starts before the first frame, so the check at the end covers both draws.
    LogCapture capture;
    EXPECT_EQ(drawAndRead(-1.0f), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    // The custom program places its quad with the view and projection it was given.
    EXPECT_EQ(drawAndRead(1.0f), (std::array<unsigned char, 4>{0, 255, 0, 255}));
    EXPECT_TRUE(capture.entries().empty()) << capture.dump();
}

// An object whose bounding sphere lies wholly outside the view is left out and counted; one whose centre lies outside
// but a part inside is drawn.
TEST_F(CForwardRendererTest, ObjectsOutsideTheViewAreCulledAndCounted) {
    addQuad(-1.0f, quad, red);
    addQuad(1.0f, quad, green);
    // Behind the camera, which stands at z = 3 and looks towards -z. The next object is far to the
    // right, and these two make up the culled count.
    scene.addSceneObject(quad, red, glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(0.0f), glm::vec3(0.4f));
    scene.addSceneObject(quad, red, glm::vec3(40.0f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.4f));
    // The centre at 1.9 is past the visible half width of about 1.64, but the quad's left part
    // reaches into the view, where the read at 1.55 finds it.
    scene.addSceneObject(quad, green, glm::vec3(1.9f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.4f));
    EXPECT_EQ(drawAndRead(-1.0f), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    // Read after a single draw, so the numbers describe one frame: 3 drawn and 2 culled make the 5
    // objects added.
    EXPECT_EQ(renderer->getObjectCounts().drawn, 3u);
    EXPECT_EQ(renderer->getObjectCounts().culled, 2u);
    EXPECT_EQ(drawAndRead(1.55f), (std::array<unsigned char, 4>{0, 255, 0, 255})) << "at the edge of the view";
}

TEST_F(CForwardRendererTest, ObjectWithMissingMeshOrMaterialIsSkippedAndTheRestDrawn) {
    // No resource with id 42 has been loaded, so the lookup of the mesh, and of the material in
    // the next object, finds nothing.
    addQuad(-1.0f, 42, red);
    addQuad(0.0f, quad, 42);
    addQuad(1.0f, quad, red);
    LogCapture capture;
    EXPECT_NEAR(drawAndRead(-1.0f)[0], 153, 1);
    EXPECT_EQ(drawAndRead(1.0f)[0], 255);
    // Two frames, one line for each broken object.
    const std::vector<std::string> expected = {
        "Error|CForwardRenderer::draw|Scene object skipped: its mesh is missing.",
        "Error|CForwardRenderer::draw|Scene object skipped: its material is missing."};
    std::vector<std::string> logged;
    for (const auto& entry : capture.entries()) {
        logged.push_back(entry.level + "|" + entry.function + "|" + entry.message);
    }
    // Compares the whole log, so a repeated line, another order or an unrelated message fails as
    // well.
    EXPECT_EQ(logged, expected);
}

TEST_F(CForwardRendererTest, MaterialWhoseProgramDoesNotBuildIsDrawnWithTheDefaultProgram) {
    dir.writeFile("data/shadersource/broken.frag", "not GLSL");
    dir.writeFile("data/shader/broken.ini",
                  "[vertex]\nfile=data/shadersource/flat.vert\n[fragment]\nfile=data/shadersource/broken.frag\n");
    dir.writeFile("broken.ini", "[diffuse]\nfile=red.png\n[shader]\nfile=data/shader/broken.ini\n");
    // The id is valid even though the fragment source cannot compile: loading the material does
    // not depend on its program building.
    const ResourceId broken = resources.loadMaterial("broken.ini");
    ASSERT_NE(broken, -1);
    addQuad(0.0f, quad, broken);
    EXPECT_EQ(drawAndRead(0.0f), (std::array<unsigned char, 4>{255, 0, 0, 255}));
}

// The default program's source stops compiling: a renderer made then finds no default program when it draws.
TEST_F(CForwardRendererTest, MissingDefaultProgramSkipsItsObjectsOnceAndDrawsTheOthers) {
    dir.writeFile("data/shadersource/diffuse.frag", "not GLSL");
    // Separate managers are needed because the fixture's own were set up while diffuse.frag still
    // compiled. Ids belong to the manager that gave them, so the mesh and materials are loaded
    // again here.
    CResourceManager brokenResources;
    CGraphicsResourceManager brokenGraphics;
    brokenResources.addResourceListener(&brokenGraphics);
    const std::unique_ptr<CForwardRenderer> broken(CForwardRenderer::create(&brokenResources));
    // Creation succeeds because the program's files exist, even though one does not compile; the
    // failure shows only when drawing.
    ASSERT_NE(broken, nullptr);
    const ResourceId brokenQuad = brokenResources.loadMesh("data/mesh/screen_quad.obj");
    addQuad(-1.0f, brokenQuad, brokenResources.loadMaterial("red.ini"));
    addQuad(1.0f, brokenQuad, brokenResources.loadMaterial("green.ini"));

    LogCapture capture;
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(drawAndRead(*broken, brokenGraphics, -1.0f)[0], 153, 1);
        EXPECT_EQ(drawAndRead(*broken, brokenGraphics, 1.0f), (std::array<unsigned char, 4>{0, 255, 0, 255}));
    }
    // Counts this one message and ignores other lines logged meanwhile; two frames must give 1,
    // not 2.
    int skipped = 0;
    for (const auto& entry : capture.entries()) {
        skipped += entry.message == "Scene object skipped: the default shader program is missing." ? 1 : 0;
    }
    EXPECT_EQ(skipped, 1) << capture.dump();
}

// A plain TEST, since the fixture's SetUp would write the shader files. The temporary directory
// stays empty, and the GL context has to be requested by hand.
TEST(CForwardRendererCreateTest, MissingDefaultProgramFailsCreation) {
    ASSERT_NE(testing_support::ensureGLContext(), nullptr);
    ScopedTempDir dir;
    CResourceManager resources;
    LogCapture capture;
    EXPECT_EQ(CForwardRenderer::create(&resources), nullptr);
    EXPECT_TRUE(capture.contains("Error", "CForwardRenderer::initDefaultShaders",
                                 "Failed to initialize the default shader from file data/shader/forward_test_0.ini."));
    EXPECT_TRUE(capture.contains("Error", "CForwardRenderer::create",
                                 "Failed to create forward renderer, initialization failed."));
}

} // namespace
