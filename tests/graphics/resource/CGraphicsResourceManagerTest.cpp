/*
 * Checks how resource records become GL textures, meshes, programs and materials. A resource
 * manager loads or creates records and notifies the graphics manager registered as its listener;
 * the tests then look up the resulting object by the record's id. A valid id therefore does not
 * promise an object: a shader that fails to build keeps its record but has no program. Expected
 * results are taken from GL itself, by reading back texels, formats and attached shaders or by
 * counting shader creations, and from the captured log.
 */
#include "graphics/resource/CGraphicsResourceManager.h"

#include "resource/core/CResourceManager.h"

#include "support/GLCallCounter.h"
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
using testing_support::ScopedGLCallCounter;
using testing_support::ScopedTempDir;

const char* const kVertexSource = "#version 410 core\nlayout(location = 0) in vec3 position;\n"
                                  "void main() { gl_Position = vec4(position, 1.0); }\n";
const char* const kRedSource = "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1, 0, 0, 1); }\n";
const char* const kBlueSource = "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(0, 0, 1, 1); }\n";
const char* const kBrokenSource = "#version 410 core\nout vec4 colour;\nvoid main() { colour = undeclared; }\n";

// Gives the text of a program file with just these two stages. The paths are written as passed, so
// they must be ones the resource manager can resolve.
std::string programFile(const std::string& vertex, const std::string& fragment) {
    return "[vertex]\nfile=" + vertex + "\n[fragment]\nfile=" + fragment + "\n";
}

// Reads level 0 back as RGBA bytes and returns its first four. The texture must have at least one
// texel, or there is nothing to index. Channels that the format lacks are filled in by GL: green
// and blue read as 0 and alpha as 255. Leaves no 2D texture bound on the active unit.
std::array<std::uint8_t, 4> firstTexel(const CTexture& texture) {
    // GL hands out the whole level, whatever is wanted of it.
    std::vector<std::uint8_t> level(std::size_t{texture.getWidth()} * texture.getHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, texture.getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::array<std::uint8_t, 4>{level[0], level[1], level[2], level[3]};
}

// Looks at the level alone, so entries of other levels do not count as failures.
bool hasErrors(const LogCapture& log) {
    for (const auto& entry : log.entries()) {
        if (entry.level == "Error") {
            return true;
        }
    }
    return false;
}

// A real resource manager that also records who asked to be removed as listener.
class RecordingResourceManager : public CResourceManager {
public:
    // Counts the call and still forwards it, so that the listener really is unregistered and the
    // tests see normal behaviour.
    void removeResourceListener(IResourceListener* listener) override {
        ++removals;
        CResourceManager::removeResourceListener(listener);
    }
    int removals = 0;
};

class GraphicsResourceManagerTest : public testing_support::GLTest {
protected:
    // The base class is set up first, because the graphics manager needs GL for its default
    // textures. The manager is registered last, so the loads in the tests, which come later, reach
    // it as notifications.
    void SetUp() override {
        GLTest::SetUp();
        dir.writeFile("data/shadersource/plain.vert", kVertexSource);
        dir.writeFile("data/shadersource/red.frag", kRedSource);
        dir.writeFile("data/shadersource/blue.frag", kBlueSource);
        dir.writeFile("data/shadersource/broken.frag", kBrokenSource);
        dir.writeFile("data/shader/red.ini", programFile("data/shadersource/plain.vert", "data/shadersource/red.frag"));
        dir.writeFile("data/shader/blue.ini",
                      programFile("data/shadersource/plain.vert", "data/shadersource/blue.frag"));
        dir.writeFile("data/shader/broken.ini",
                      programFile("data/shadersource/plain.vert", "data/shadersource/broken.frag"));
        graphics = std::make_unique<CGraphicsResourceManager>();
        resources.addResourceListener(graphics.get());
    }

    // The graphics manager unregisters itself when destroyed, so it has to go while the resource
    // manager is still alive.
    void TearDown() override { graphics.reset(); }

    // Copies the ids that the resource manager stores for a material, for comparison with the
    // built object. The lookup's outcome is not checked here, so the id must be that of an
    // existing material.
    SMaterialData materialRecord(ResourceId id) const {
        SMaterialData m;
        resources.getMaterial(id, m.diffuseImage, m.normalImage, m.specularImage, m.glowImage, m.alphaImage, m.shader);
        return m;
    }

    ScopedTempDir dir;
    // Declared before the graphics manager and so destroyed after it, which keeps the
    // unregistering valid even without TearDown().
    RecordingResourceManager resources;
    std::unique_ptr<CGraphicsResourceManager> graphics;
};

TEST_F(GraphicsResourceManagerTest, DefaultTexturesHoldTheirTexel) {
    struct Case {
        const char* name;
        CTexture* texture;
        std::array<std::uint8_t, 4> texel;
    };
    // Texels are compared as stored: glGetTexImage does not decode sRGB, so the diffuse default
    // reads back with its own bytes. The alpha default has a red channel only, hence 255 in red
    // but 0 in green and blue.
    const Case cases[] = {
        {"diffuse", graphics->getDefaultDiffuseTexture(), {238, 18, 137, 255}},
        {"normal", graphics->getDefaultNormalTexture(), {128, 128, 255, 255}},
        {"specular", graphics->getDefaultSpecularTexture(), {0, 0, 0, 255}},
        {"glow", graphics->getDefaultGlowTexture(), {0, 0, 0, 255}},
        {"alpha", graphics->getDefaultAlphaTexture(), {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.texture, nullptr) << c.name;
        EXPECT_TRUE(c.texture->isValid()) << c.name;
        EXPECT_EQ(firstTexel(*c.texture), c.texel) << c.name;
    }
}

TEST_F(GraphicsResourceManagerTest, MaterialFileYieldsAMaterialWithItsTexturesAndProgram) {
    // Four RGB texels of 3 bytes each: red, green, blue and a dark grey. All four differ, so a
    // flipped or reordered upload would show up in the first texel.
    const std::vector<std::uint8_t> diffusePixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    ASSERT_EQ(lodepng::encode("diffuse.png", diffusePixels, 2, 2, LCT_RGB, 8), 0u);
    // 4 x 4 texels against 2 x 2 for the diffuse map, so that the width alone tells the two
    // textures apart.
    ASSERT_EQ(lodepng::encode("glow.png", std::vector<std::uint8_t>(4 * 4 * 3, 77), 4, 4, LCT_RGB, 8), 0u);
    dir.writeFile("stone.ini", "[diffuse]\nfile=diffuse.png\n[glow]\nfile=glow.png\n"
                               "[shader]\nfile=data/shader/red.ini\n");

    LogCapture log;
    const ResourceId id = resources.loadMaterial("stone.ini");
    ASSERT_NE(id, kInvalidResourceId) << log.dump();
    const SMaterialData record = materialRecord(id);
    CMaterial* material = graphics->getMaterial(id);
    ASSERT_NE(material, nullptr);

    ASSERT_TRUE(material->hasDiffuseTexture() && material->hasGlowTexture());
    EXPECT_EQ(firstTexel(*material->getDiffuseTexture()), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(material->getGlowTexture()->getWidth(), 4u);
    EXPECT_FALSE(material->hasNormalTexture() || material->hasSpecularTexture() || material->hasAlphaTexture());

    ASSERT_TRUE(material->hasCustomShader());
    // The material must point to the very program that a lookup by the recorded shader id finds,
    // not to a second build of it.
    EXPECT_EQ(material->getCustomShader(), graphics->getShaderProgram(record.shader));
    EXPECT_TRUE(material->getCustomShader()->isValid());
    EXPECT_FALSE(hasErrors(log)) << log.dump();
}

// Two programs name the same vertex file but different fragment files. The counter is in place
// before the first load, so it sees each shader object they cause.
TEST_F(GraphicsResourceManagerTest, ProgramsShareTheCompiledVertexStage) {
    ScopedGLCallCounter<epoxy_glCreateShader> createShader("glCreateShader");
    const ResourceId red = resources.loadShader("data/shader/red.ini");
    const ResourceId blue = resources.loadShader("data/shader/blue.ini");
    // Two programs of two stages would need four shader objects; sharing plain.vert leaves three:
    // one vertex stage and two fragment stages.
    EXPECT_EQ(createShader.count(), 3);

    CShaderProgram* redProgram = graphics->getShaderProgram(red);
    CShaderProgram* blueProgram = graphics->getShaderProgram(blue);
    ASSERT_TRUE(redProgram != nullptr && blueProgram != nullptr);
    EXPECT_TRUE(redProgram->isValid() && blueProgram->isValid());
    EXPECT_NE(redProgram, blueProgram);

    std::array<GLuint, 2> redShaders{};
    std::array<GLuint, 2> blueShaders{};
    glGetAttachedShaders(redProgram->getId(), 2, nullptr, redShaders.data());
    glGetAttachedShaders(blueProgram->getId(), 2, nullptr, blueShaders.data());
    // Index 0 is taken as the vertex stage and index 1 as the fragment stage in both lists.
    EXPECT_EQ(redShaders[0], blueShaders[0]);
    EXPECT_NE(redShaders[1], blueShaders[1]);
}

TEST_F(GraphicsResourceManagerTest, ProgramThatDoesNotLinkIsLoggedWithTheDriversLogAndRefused) {
    // Both stages compile; the fragment stage has no main, which only the link finds.
    dir.writeFile("data/shadersource/no_main.frag", "#version 410 core\nout vec4 colour;\nvoid paint() { colour = "
                                                    "vec4(1.0); }\n");
    dir.writeFile("data/shader/no_main.ini",
                  programFile("data/shadersource/plain.vert", "data/shadersource/no_main.frag"));
    LogCapture log;
    const ResourceId unlinked = resources.loadShader("data/shader/no_main.ini");
    // The record loads although its program cannot be linked, so failure has to be looked for in
    // the log and in the lookup, not in the id.
    ASSERT_NE(unlinked, kInvalidResourceId);

    // The same two stages are linked by hand to obtain the driver's own log. The expected message
    // is built from that, so no driver wording is fixed in the test.
    CVertexShader vertex;
    CFragmentShader fragment;
    ASSERT_TRUE(vertex.init(kVertexSource));
    ASSERT_TRUE(fragment.init("#version 410 core\nout vec4 colour;\nvoid paint() { colour = vec4(1.0); }\n"));
    // The three stages between vertex and fragment are optional and passed as null.
    const CShaderProgram reference(&vertex, nullptr, nullptr, nullptr, &fragment);
    ASSERT_FALSE(reference.isValid());
    ASSERT_FALSE(reference.getInfoLog().empty());
    EXPECT_TRUE(
        log.contains("Error", "CGraphicsResourceManager::onShader",
                     "Shader program " + std::to_string(unlinked) + " could not be linked: " + reference.getInfoLog()))
        << log.dump();
    EXPECT_EQ(graphics->getShaderProgram(unlinked), nullptr);
}

// The expanded source counts lines through every include; the message gives each file's own line instead.
TEST_F(GraphicsResourceManagerTest, CompileErrorsNameTheFileAndItsOwnLineThroughIncludes) {
    dir.writeFile("data/shadersource/include/first.glsl", "float first() { return 1.0; }\n");
    dir.writeFile("data/shadersource/include/bad.glsl", "float a() { return 1.0; }\n\nfloat b() { return inInclude; }");
    dir.writeFile("data/shadersource/including.frag", "#version 410 core\nout vec4 colour;\n#include \"first.glsl\"\n"
                                                      "#include \"bad.glsl\"\n\nvoid main() { colour = inMain; }\n");
    dir.writeFile("data/shader/including.ini",
                  programFile("data/shadersource/plain.vert", "data/shadersource/including.frag"));
    LogCapture log;
    ASSERT_NE(resources.loadShader("data/shader/including.ini"), kInvalidResourceId);

    std::string message;
    // Picks the entry of the fragment stage out of whatever else was logged. If there is none, the
    // message stays empty and the searches below fail.
    for (const auto& entry : log.entries()) {
        if (entry.function == "CGraphicsResourceManager::loadFragmentShader") {
            message = entry.message;
        }
    }
    EXPECT_NE(message.find("data/shadersource/include/bad.glsl:3("), std::string::npos) << message;
    EXPECT_NE(message.find("inInclude"), std::string::npos) << message;
    EXPECT_NE(message.find("data/shadersource/including.frag:6("), std::string::npos) << message;
    EXPECT_NE(message.find("inMain"), std::string::npos) << message;
}

// Follows a compile error through its three effects: the logged message, the refused lookup, and
// the stages left for later programs.
TEST_F(GraphicsResourceManagerTest, FragmentCompileErrorLeavesNoProgram) {
    LogCapture log;
    const ResourceId broken = resources.loadShader("data/shader/broken.ini");
    ASSERT_NE(broken, kInvalidResourceId);

    CFragmentShader reference;
    ASSERT_FALSE(reference.init(kBrokenSource));
    ASSERT_EQ(reference.getInfoLog().rfind("0:", 0), 0u) << "Mesa's form: source number, colon, line";
    // Dropping the first character removes the source number and keeps the colon. A log starting
    // with 0:3( thus becomes data/shadersource/broken.frag:3(, the place of the undeclared name.
    EXPECT_TRUE(log.contains("Error", "CGraphicsResourceManager::loadFragmentShader",
                             "data/shadersource/broken.frag" + reference.getInfoLog().substr(1)))
        << log.dump();

    // Emptied so that the next match can only come from the lookup itself.
    log.clear();
    // Asking for a program whose record exists but whose build failed returns null and also logs
    // an error.
    EXPECT_EQ(graphics->getShaderProgram(broken), nullptr);
    EXPECT_TRUE(log.contains("Error", "CGraphicsResourceManager::getShaderProgram",
                             "The requested shader program id " + std::to_string(broken) + " has not been loaded."))
        << log.dump();

    // The vertex stage compiled before the failure stays cached for the next program.
    ScopedGLCallCounter<epoxy_glCreateShader> createShader("glCreateShader");
    const ResourceId red = resources.loadShader("data/shader/red.ini");
    // Only red.frag is created. A count of 2 would mean that plain.vert had been compiled again.
    EXPECT_EQ(createShader.count(), 1);
    ASSERT_NE(graphics->getShaderProgram(red), nullptr);
    EXPECT_TRUE(graphics->getShaderProgram(red)->isValid());
}

TEST_F(GraphicsResourceManagerTest, MaterialWithAFailedProgramGetsNone) {
    dir.writeFile("broken.ini", "[shader]\nfile=data/shader/broken.ini\n");
    LogCapture log;
    const ResourceId id = resources.loadMaterial("broken.ini");
    ASSERT_NE(id, kInvalidResourceId);
    // The id is 0 because this is the first shader the test loads. The message comes from the
    // material being built, which looks its program up and finds none.
    EXPECT_TRUE(log.contains("Error", "CGraphicsResourceManager::getShaderProgram",
                             "The requested shader program id 0 has not been loaded."))
        << log.dump();
    // A missing program does not stop the material: it is built and simply reports no custom
    // shader.
    ASSERT_NE(graphics->getMaterial(id), nullptr);
    EXPECT_FALSE(graphics->getMaterial(id)->hasCustomShader());
}

// An empty source counts as a stage that is not there rather than as a compile error. The record
// still loads, and no entry of level Error may appear.
TEST_F(GraphicsResourceManagerTest, EmptyStageSourceBuildsNoProgramAndLogsNothing) {
    dir.writeFile("data/shadersource/empty.frag", "");
    dir.writeFile("data/shader/empty.ini", programFile("data/shadersource/plain.vert", "data/shadersource/empty.frag"));
    LogCapture log;
    const ResourceId id = resources.loadShader("data/shader/empty.ini");
    ASSERT_NE(id, kInvalidResourceId);
    EXPECT_FALSE(hasErrors(log)) << log.dump();
    // Looked up only after the log was checked, since a lookup of a loaded shader without a
    // program logs an error of its own.
    EXPECT_EQ(graphics->getShaderProgram(id), nullptr);
}

TEST_F(GraphicsResourceManagerTest, LookupsOfMissingObjectsAreSilent) {
    LogCapture log;
    // For programs only the invalid id is asked for here, as the id of a program that failed to
    // build would be logged. The other lookups stay silent for an id such as 5 that names nothing.
    EXPECT_EQ(graphics->getShaderProgram(kInvalidResourceId), nullptr);
    EXPECT_EQ(graphics->getMesh(kInvalidResourceId), nullptr);
    EXPECT_EQ(graphics->getMesh(5), nullptr);
    EXPECT_EQ(graphics->getMaterial(5), nullptr);
    EXPECT_EQ(graphics->getTexture(5), nullptr);
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(GraphicsResourceManagerTest, UnknownTypeIsLoggedOnceAndOtherEventsAreIgnored) {
    LogCapture log;
    // The cast makes a type value that the manager does not handle. The notice is handed over
    // directly, because the resource manager would not send such a type by itself.
    graphics->notify(resources.noticeOf(static_cast<EResourceType>(7), 0, EResourceEvent::Created));
    ASSERT_EQ(log.entries().size(), 1u) << log.dump();
    EXPECT_TRUE(log.contains("Error", "CGraphicsResourceManager::notify", "Unknown resource type encountered."));

    log.clear();
    // With normals, so that building the mesh has nothing to report.
    resources.createMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {0, 0, 1, 0, 0, 1, 0, 0, 1}, {}, EPrimitiveType::Triangle);
    // This time the type is known and the event is not. Id 1 has no object yet, so a mesh found
    // there afterwards would show that the event had been acted on.
    graphics->notify(resources.noticeOf(EResourceType::Mesh, 1, static_cast<EResourceEvent>(2)));
    EXPECT_EQ(graphics->getMesh(1), nullptr);
    // A string has no counterpart on the GPU, so its creation must pass without a message.
    resources.createString("text");
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(GraphicsResourceManagerTest, EveryMeshRecordGetsAnObjectAndAnImageItsTextureWhenAMaterialUsesIt) {
    LogCapture log;
    const ResourceId triangle =
        resources.createMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {}, {}, EPrimitiveType::Triangle);
    // A primitive type that cannot be drawn still gives a mesh object, but one without a vertex
    // array. Code that draws must therefore check getVertexArray() and not only the mesh pointer.
    const ResourceId unknownType = resources.createMesh({0, 0, 0}, {}, {}, {}, EPrimitiveType::Unknown);
    ASSERT_NE(graphics->getMesh(triangle), nullptr);
    EXPECT_TRUE(graphics->getMesh(triangle)->hasIndexBuffer());
    ASSERT_NE(graphics->getMesh(unknownType), nullptr);
    EXPECT_EQ(graphics->getMesh(unknownType)->getVertexArray(), nullptr);

    // 4 x 4 RGBA texels need 64 bytes, so this image is one byte short. Nothing is reported yet,
    // because no texture is made before a material uses the image.
    const ResourceId shortImage = resources.createImage(std::vector<std::uint8_t>(63, 1), 4, 4, EColorFormat::RGBA);
    EXPECT_EQ(graphics->getTexture(shortImage), nullptr);
    // The arguments are the diffuse, normal, specular, glow and alpha images and then the shader,
    // with -1 for none. As a normal map the image is read as data, which is the kind of texture
    // getTexture() returns.
    resources.createMaterial(-1, shortImage, -1, -1, -1, -1);
    ASSERT_NE(graphics->getTexture(shortImage), nullptr);
    // The failed texture is kept as an object, so a pointer that is not null does not mean that
    // the texture is usable.
    EXPECT_FALSE(graphics->getTexture(shortImage)->isValid());
    EXPECT_TRUE(log.contains("Error", "CTexture::CTexture", "Failed to initialize texture.")) << log.dump();

    // One byte per texel makes 4 x 2 = 8 bytes, the right size this time.
    const ResourceId image = resources.createImage(std::vector<std::uint8_t>(4 * 2, 1), 4, 2, EColorFormat::R);
    resources.createMaterial(-1, -1, image, -1, -1, -1);
    EXPECT_TRUE(graphics->getTexture(image)->isValid());
}

// Colour maps are decoded from sRGB to linear light when sampled; data maps are read as they are stored. An image
// that one material uses as colour and another as data is read both ways.
TEST_F(GraphicsResourceManagerTest, DiffuseAndGlowMapsAreDecodedFromSrgbAndTheOtherMapsAreNot) {
    const ResourceId rgb = resources.createImage(std::vector<std::uint8_t>(4 * 3, 200), 2, 2, EColorFormat::RGB);
    const ResourceId grey = resources.createImage({10, 20, 30, 40}, 2, 2, EColorFormat::R);
    // Between them the two materials use both images both ways: rgb as diffuse and normal map,
    // grey as glow map and as specular and alpha map.
    const CMaterial* colour = graphics->getMaterial(resources.createMaterial(rgb, -1, -1, grey, -1, -1));
    const CMaterial* data = graphics->getMaterial(resources.createMaterial(-1, rgb, grey, -1, grey, -1));
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(data, nullptr);
    struct Case {
        const char* name;
        const CTexture* texture;
        GLenum internalFormat;
    };
    // Core GL has no sRGB format with a single channel, so the grey image becomes GL_SRGB8 as a
    // glow map but stays GL_R8 as a data map.
    const Case cases[] = {
        {"diffuse", colour->getDiffuseTexture(), GL_SRGB8},
        {"glow", colour->getGlowTexture(), GL_SRGB8},
        {"normal", data->getNormalTexture(), GL_RGB8},
        {"specular", data->getSpecularTexture(), GL_R8},
        {"alpha", data->getAlphaTexture(), GL_R8},
        {"default diffuse", graphics->getDefaultDiffuseTexture(), GL_SRGB8},
        {"default glow", graphics->getDefaultGlowTexture(), GL_SRGB8},
        {"default normal", graphics->getDefaultNormalTexture(), GL_RGB8},
        {"default specular", graphics->getDefaultSpecularTexture(), GL_R8},
        {"default alpha", graphics->getDefaultAlphaTexture(), GL_R8},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.texture, nullptr) << c.name;
        EXPECT_TRUE(c.texture->isValid()) << c.name;
        GLint internalFormat = 0;
        glBindTexture(GL_TEXTURE_2D, c.texture->getId());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(static_cast<GLenum>(internalFormat), c.internalFormat) << c.name;
    }
    // A grey glow map keeps its value in red, as the programs read it, and in green and blue alike.
    EXPECT_EQ(firstTexel(*colour->getGlowTexture()), (std::array<std::uint8_t, 4>{10, 10, 10, 255}));
    // The readback returns stored bytes, so 200 stays 200 even in an sRGB texture; decoding
    // happens only when a shader samples it.
    EXPECT_EQ(firstTexel(*colour->getDiffuseTexture()), (std::array<std::uint8_t, 4>{200, 200, 200, 255}));
}

// A texture is made for each way materials read an image, and only for those: GPU memory holds no copy unused.
TEST_F(GraphicsResourceManagerTest, AnImageUsedOnlyAsColourHasNoDataTexture) {
    const ResourceId image = resources.createImage(std::vector<std::uint8_t>(4 * 3, 200), 2, 2, EColorFormat::RGB);
    const CMaterial* material = graphics->getMaterial(resources.createMaterial(image, -1, -1, image, -1, -1));
    ASSERT_NE(material, nullptr);
    // Both uses read the image as colour, so they share one texture, and the lookup for the data
    // texture finds nothing.
    EXPECT_EQ(material->getDiffuseTexture(), material->getGlowTexture());
    EXPECT_EQ(graphics->getTexture(image), nullptr);
    // Two levels of RGB texels: 2 x 2 and 1 x 1.
    EXPECT_EQ(graphics->getImageTextureBytes(), 15u);
    // Used as a normal map, the image needs a second chain of levels: another 12 + 3 = 15 bytes,
    // 30 in all.
    resources.createMaterial(-1, image, -1, -1, -1, -1);
    EXPECT_EQ(graphics->getImageTextureBytes(), 30u) << "read as data too, it has a second texture";
}

TEST_F(GraphicsResourceManagerTest, ChangedEventsRebuildInPlace) {
    const ResourceId mesh = resources.createMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {}, EPrimitiveType::Line);
    const ResourceId image = resources.createImage({1, 2, 3, 4}, 2, 2, EColorFormat::R);
    // Used as diffuse and as normal map, so that the image has both a colour and a data texture
    // and one change must update the two.
    const ResourceId material = resources.createMaterial(image, image, -1, -1, -1, -1);
    CTexture* texture = graphics->getTexture(image);
    CMaterial* materialObject = graphics->getMaterial(material);
    CTexture* colorTexture = materialObject->getDiffuseTexture();
    const GLuint textureName = texture->getId();
    const GLuint colorTextureName = colorTexture->getId();

    // Every rebuild, in place or not, moves the revision on, so that drawings made from the old objects can tell.
    for (const auto& [type, id] : {std::pair{EResourceType::Mesh, mesh}, std::pair{EResourceType::Image, image},
                                   std::pair{EResourceType::Material, material}}) {
        const std::uint64_t revision = graphics->getRevision();
        // The records themselves are unchanged; the event alone must cause the rebuild.
        graphics->notify(resources.noticeOf(type, id, EResourceEvent::Changed));
        EXPECT_GT(graphics->getRevision(), revision);
    }
    // A changed mesh is built anew, so that no buffer of the old data stays behind.
    ASSERT_NE(graphics->getMesh(mesh), nullptr);
    EXPECT_NE(graphics->getMesh(mesh)->getVertexArray(), nullptr);
    // The texture object keeps its address, so materials that point to it stay valid, while the GL
    // name inside it is replaced. Code that stores the name must fetch it again.
    EXPECT_EQ(graphics->getTexture(image), texture);
    EXPECT_NE(texture->getId(), textureName);
    EXPECT_TRUE(texture->isValid());
    EXPECT_EQ(graphics->getMaterial(material), materialObject);
    EXPECT_EQ(materialObject->getDiffuseTexture(), colorTexture);
    EXPECT_NE(colorTexture->getId(), colorTextureName);

    // A change for an id without an object builds it.
    const ResourceId second = resources.createMesh({0, 0, 0}, {}, {}, {}, EPrimitiveType::Point);
    // Not registered as a listener, so it never heard of the creation. The notice passed to it by
    // hand is all it learns of the mesh.
    CGraphicsResourceManager late;
    EXPECT_EQ(late.getMesh(second), nullptr);
    late.notify(resources.noticeOf(EResourceType::Mesh, second, EResourceEvent::Changed));
    EXPECT_NE(late.getMesh(second), nullptr);
}

TEST_F(GraphicsResourceManagerTest, DestructionUnregistersFromEveryResourceManager) {
    RecordingResourceManager other;
    other.addResourceListener(graphics.get());
    // Registered a second time on purpose: destruction must still ask this resource manager for
    // one removal, not two.
    other.addResourceListener(graphics.get());
    graphics.reset();
    EXPECT_EQ(resources.removals, 1);
    EXPECT_EQ(other.removals, 1);

    // Nobody is left to hear of these.
    resources.createMesh({0, 0, 0}, {}, {}, {}, EPrimitiveType::Point);
    other.createImage({1}, 1, 1, EColorFormat::R);
}

} // namespace
