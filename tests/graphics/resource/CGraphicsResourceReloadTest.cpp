/*
 * Checks what happens to GL objects when files change on disk. Each test loads a resource,
 * overwrites its file and calls reloadFiles() with the name, which updates the record and, through
 * the listener, the graphics objects. Pointers taken before the edit are used again afterwards,
 * because textures and programs are replaced in place. Edits that cannot be used must leave the
 * last working version in service, which is verified by reading texels, drawing with the program
 * and inspecting the log.
 */
#include "graphics/resource/CGraphicsResourceManager.h"

#include "resource/core/CResourceManager.h"

#include "support/GLTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::ScopedTempDir;
using Colour = std::array<std::uint8_t, 4>;

const char* const kVertexSource = "#version 410 core\nlayout(location = 0) in vec3 position;\n"
                                  "void main() { gl_Position = vec4(position, 1.0); }\n";
const char* const kBrokenSource = "#version 410 core\nout vec4 colour;\nvoid main() { colour = undeclared; }\n";
// Compiles, but calls a function that no stage defines: the program does not link.
const char* const kUnlinkableSource =
    "#version 410 core\nvec4 shade();\nout vec4 colour;\nvoid main() { colour = shade(); }\n";
const char* const kFragment = "fragment.glsl";
const char* const kProgram = "program.ini";

// Expects three GLSL numbers separated by commas. Alpha is fixed at 1.0, so a drawn pixel reads
// back with alpha 255.
std::string constantColour(const char* rgb) {
    return std::string("#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(") + rgb + ", 1.0); }\n";
}

// The height follows from the data: 6 bytes at width 2 give 6 / 3 / 2 = 1 row. The width must not
// be 0, and the bytes must fill whole rows, since the division drops any remainder.
bool writePng(const std::string& file, const std::vector<std::uint8_t>& rgb, unsigned width) {
    return lodepng::encode(file, rgb, width, static_cast<unsigned>(rgb.size() / 3 / width), LCT_RGB, 8) == 0;
}

Colour firstTexel(const CTexture& texture) {
    // GL hands out the whole level, whatever is wanted of it.
    std::vector<std::uint8_t> level(std::size_t{texture.getWidth()} * texture.getHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, texture.getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return Colour{level[0], level[1], level[2], level[3]};
}

// Whether an attribute is enabled is state of the vertex array, so the mesh's own has to be bound
// for the query. The mesh must have one; afterwards none is bound.
bool attributeEnabled(const CMesh& mesh, GLuint index) {
    GLint enabled = GL_FALSE;
    mesh.getVertexArray()->bind();
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    mesh.getVertexArray()->unbind();
    return enabled == GL_TRUE;
}

class GraphicsResourceReloadTest : public testing_support::GLTest {
protected:
    // Leaves a working program on disk that paints red. Nothing is loaded yet, so a test can still
    // replace the files before the first build.
    void SetUp() override {
        GLTest::SetUp();
        dir.writeFile("vertex.glsl", kVertexSource);
        dir.writeFile(kFragment, constantColour("1.0, 0.0, 0.0"));
        dir.writeFile(kProgram, std::string("[vertex]\nfile=vertex.glsl\n[fragment]\nfile=") + kFragment + "\n");
        graphics = std::make_unique<CGraphicsResourceManager>();
        resources.addResourceListener(graphics.get());
    }

    // The render target exists only if a test has drawn something, which a frame buffer name other
    // than 0 shows.
    void TearDown() override {
        graphics.reset();
        screenTriangle.reset();
        if (frameBuffer != 0) {
            glDeleteFramebuffers(1, &frameBuffer);
            glDeleteTextures(1, &target);
        }
    }

    // The colour a full-screen triangle gets from the program, read back from a small render target.
    Colour drawnColour(CShaderProgram& program) {
        // Target and triangle are made on the first call and reused by later ones, so drawings
        // before and after an edit differ only in the program.
        if (frameBuffer == 0) {
            glGenTextures(1, &target);
            glBindTexture(GL_TEXTURE_2D, target);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &frameBuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
            glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, 0);
            // The corners (-1, -1), (3, -1) and (-1, 3) enclose the whole clip square from -1 to
            // 1, so every pixel of the target is covered.
            screenTriangle =
                std::make_unique<CMesh>(std::vector<float>{-1, -1, 0, 3, -1, 0, -1, 3, 0}, std::vector<std::uint32_t>{},
                                        std::vector<float>{}, std::vector<float>{}, EPrimitiveType::Triangle);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glViewport(0, 0, 4, 4);
        glDisable(GL_DEPTH_TEST);
        // Cleared to alpha 0, while the test programs write alpha 1. A draw that produces nothing
        // therefore cannot pass for a black result.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        program.activate();
        screenTriangle->getVertexArray()->bind();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        screenTriangle->getVertexArray()->unbind();
        Colour colour{};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return colour;
    }

    ScopedTempDir dir;
    // Declared before the graphics manager and so destroyed after it, as that one unregisters
    // itself on destruction.
    CResourceManager resources;
    std::unique_ptr<CGraphicsResourceManager> graphics;
    std::unique_ptr<CMesh> screenTriangle;
    GLuint frameBuffer = 0;
    GLuint target = 0;
};

TEST_F(GraphicsResourceReloadTest, AMaterialFollowsAReplacedTexture) {
    ASSERT_TRUE(writePng("wall.png", {255, 0, 0}, 1));
    dir.writeFile("wall.ini", "[diffuse]\nfile=wall.png\n");
    const CMaterial* material = graphics->getMaterial(resources.loadMaterial("wall.ini"));
    const ResourceId image = resources.loadImage("wall.png", EColorFormat::RGB);
    ASSERT_NE(material, nullptr);
    const CTexture* diffuse = material->getDiffuseTexture();

    // The new picture is 2 x 1, blue then green, where the old one was a single red texel. Both
    // size and content have to change in the existing texture object.
    ASSERT_TRUE(writePng("wall.png", {0, 0, 255, 0, 255, 0}, 2));
    resources.reloadFiles({"wall.png"});
    // The material reads the image as colour only, so it has no data texture to update.
    EXPECT_EQ(graphics->getTexture(image), nullptr);
    EXPECT_EQ(material->getDiffuseTexture(), diffuse);
    EXPECT_EQ(firstTexel(*material->getDiffuseTexture()), (Colour{0, 0, 255, 255}));
    EXPECT_EQ(material->getDiffuseTexture()->getWidth(), 2u);

    // A file that does not decode leaves the texture as it was.
    dir.writeFile("wall.png", "broken");
    resources.reloadFiles({"wall.png"});
    EXPECT_EQ(firstTexel(*material->getDiffuseTexture()), (Colour{0, 0, 255, 255}));
}

TEST_F(GraphicsResourceReloadTest, SourceEditsRebuildTheProgramAndBrokenEditsKeepTheLastGoodOne) {
    // This pointer is used through all the edits below, which works only because a rebuild
    // replaces the GL program inside the same object.
    CShaderProgram* program = graphics->getShaderProgram(resources.loadShader(kProgram));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(drawnColour(*program), (Colour{255, 0, 0, 255}));

    dir.writeFile(kFragment, constantColour("0.0, 0.0, 1.0"));
    resources.reloadFiles({kFragment});
    EXPECT_EQ(drawnColour(*program), (Colour{0, 0, 255, 255}));

    struct Case {
        const char* name;
        const char* source;
        const char* function;
    };
    // The two edits fail at different steps, compiling and linking, and each must be reported by
    // the function that handles its step.
    const Case brokenEdits[] = {
        {"compile error", kBrokenSource, "CGraphicsResourceManager::loadFragmentShader"},
        {"link error", kUnlinkableSource, "CGraphicsResourceManager::onShader"},
    };
    for (const Case& edit : brokenEdits) {
        // A fresh capture for each edit, so that the count below covers one reload.
        LogCapture log;
        dir.writeFile(kFragment, edit.source);
        resources.reloadFiles({kFragment});
        std::vector<testing_support::LogEntry> errors;
        for (const auto& entry : log.entries()) {
            if (entry.level == "Error") {
                errors.push_back(entry);
            }
        }
        // Exactly one error: a stage that fails to compile must not cause a second report from the
        // link. Entries of other levels were filtered out above.
        ASSERT_EQ(errors.size(), 1u) << edit.name << "\n" << log.dump();
        EXPECT_EQ(errors[0].function, edit.function) << edit.name;
        EXPECT_FALSE(errors[0].message.empty()) << edit.name;
        EXPECT_TRUE(program->isValid()) << edit.name;
        // Still blue, the last version that worked, and not the red one the program was first
        // built from.
        EXPECT_EQ(drawnColour(*program), (Colour{0, 0, 255, 255})) << edit.name;
    }

    dir.writeFile(kFragment, constantColour("0.0, 1.0, 0.0"));
    LogCapture log;
    resources.reloadFiles({kFragment});
    // Loading the same program file again gives the existing id, and the lookup still returns the
    // object from before the failed edits.
    EXPECT_EQ(graphics->getShaderProgram(resources.loadShader(kProgram)), program);
    EXPECT_EQ(drawnColour(*program), (Colour{0, 255, 0, 255}));
    EXPECT_TRUE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded fragment.glsl.")) << log.dump();
}

// "Reloaded" means the new version is in use: a source that does not compile is not, and its text is not kept.
TEST_F(GraphicsResourceReloadTest, ASaveThatDoesNotCompileIsNotReloadedAndItsTextIsDropped) {
    const ResourceId programId = resources.loadShader(kProgram);
    ASSERT_NE(graphics->getShaderProgram(programId), nullptr);
    ResourceId vertex = kInvalidResourceId;
    ResourceId fragment = kInvalidResourceId;
    ResourceId unused = kInvalidResourceId;
    // Only the fragment stage matters here. The three stages between it and the vertex stage all
    // write to the same throwaway variable.
    ASSERT_TRUE(resources.getShader(programId, vertex, unused, unused, unused, fragment));

    LogCapture log;
    dir.writeFile(kFragment, kBrokenSource);
    resources.reloadFiles({kFragment});

    EXPECT_FALSE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded fragment.glsl.")) << log.dump();
    EXPECT_TRUE(log.contains("Warning", "CResourceManager::reloadFiles",
                             "Failed to reload fragment.glsl, keeping the previous version."))
        << log.dump();
    std::string text;
    // The stored string is still the red source, so a later rebuild from the record would not pick
    // up the broken text.
    ASSERT_TRUE(resources.getString(fragment, text));
    EXPECT_EQ(text, constantColour("1.0, 0.0, 0.0"));
}

TEST_F(GraphicsResourceReloadTest, AMaterialTakesUpItsProgramOnceItBuilds) {
    // Written before anything is loaded, so the program fails at its very first build and there is
    // no earlier version to fall back on.
    dir.writeFile(kFragment, kBrokenSource);
    dir.writeFile("custom.ini", std::string("[shader]\nfile=") + kProgram + "\n");
    const CMaterial* material = graphics->getMaterial(resources.loadMaterial("custom.ini"));
    ASSERT_NE(material, nullptr);
    EXPECT_FALSE(material->hasCustomShader());

    dir.writeFile(kFragment, constantColour("0.0, 1.0, 0.0"));
    resources.reloadFiles({kFragment});
    CShaderProgram* program = graphics->getShaderProgram(resources.loadShader(kProgram));
    ASSERT_NE(program, nullptr);
    // The material was not reloaded itself. It must be given the program when the fragment file's
    // reload makes the build succeed.
    EXPECT_EQ(material->getCustomShader(), program);
    EXPECT_EQ(drawnColour(*program), (Colour{0, 255, 0, 255}));
}

TEST_F(GraphicsResourceReloadTest, AChangedMeshKeepsNothingOfTheOldData) {
    dir.writeFile("shape.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    const ResourceId id = resources.loadMesh("shape.obj");
    ASSERT_TRUE(attributeEnabled(*graphics->getMesh(id), 2));

    // The new file has normals but no texture coordinates, and four corners in two triangles. That
    // means 2 x 3 = 6 indices, and attribute 2, enabled for the old data, must now be off.
    dir.writeFile("shape.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 2//1 4//1 3//1\n");
    resources.reloadFiles({"shape.obj"});
    const CMesh* mesh = graphics->getMesh(id);
    EXPECT_EQ(mesh->getIndexBuffer()->getSize(), 6u);
    EXPECT_FALSE(attributeEnabled(*mesh, 2));

    // A file without faces reads as an empty mesh, which cannot be drawn: the last drawable one stays.
    dir.writeFile("shape.oni", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
    const ResourceId oni = resources.loadMesh("shape.oni");
    const CMesh* drawable = graphics->getMesh(oni);
    dir.writeFile("shape.oni", "# nothing yet\n");
    resources.reloadFiles({"shape.oni"});
    // The same object must still be there, since a mesh that is replaced would have left the old
    // pointer dangling.
    EXPECT_EQ(graphics->getMesh(oni), drawable);
    EXPECT_NE(drawable->getVertexArray(), nullptr);
}

} // namespace
