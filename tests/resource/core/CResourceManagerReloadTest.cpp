/*
 * Checks how a resource manager picks up edited files. A fixture writes a small project of
 * shaders, a material, images and a mesh into a temporary folder, loads it, and then attaches a
 * recording listener. The tests that reload hand file names to reloadFiles and compare the
 * notifications, in order, with an expected list. A reload replaces the record behind an id while
 * the id itself stays. Dependencies count as much as the named files: an include leads to sources,
 * and these lead to programs.
 */
#include "resource/core/CResourceManager.h"

#include "resource/core/PngFixture.h"
#include "resource/core/RecordingListener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using resource_testing::Notification;
using resource_testing::RecordingListener;
using resource_testing::writeRgbPng;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

const char* const kInclude = "data/shadersource/include/common.glsl";
const char* const kVertex = "data/shadersource/a.vert";
const char* const kFragment = "data/shadersource/a.frag";
const char* const kOtherFragment = "data/shadersource/b.frag";
const char* const kProgramA = "data/shader/a.ini";
const char* const kProgramB = "data/shader/b.ini";
const char* const kMaterial = "data/material/m.ini";
const char* const kRed = "data/images/red.png";
const char* const kGreen = "data/images/green.png";
const char* const kMesh = "data/mesh/tri.oni";
// One triangle whose corners share a single texture coordinate and a single normal. Each face
// corner becomes a vertex of its own on loading, so this text gives 3 corners with 3 floats, 9
// position values.
const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n";

std::string program(const std::string& vertex, const std::string& fragment) {
    return "[vertex]\nfile=" + vertex + "\n[fragment]\nfile=" + fragment + "\n";
}

Notification changed(EResourceType type, ResourceId id, IResourceManager* manager) {
    return {type, id, EResourceEvent::Changed, manager};
}

// Two programs share a vertex source; both sources of the first include one file; a material names a texture
// and the first program.
class CResourceManagerReloadTest : public ::testing::Test {
protected:
    // The loads run before the listener is attached and before the log is cleared, so a test sees
    // just the notifications and log lines of its own actions.
    void SetUp() override {
        dir.writeFile(kInclude, "// common 1\n");
        dir.writeFile(kVertex, "#include \"common.glsl\"\nvertex\n");
        dir.writeFile(kFragment, "#include \"common.glsl\"\nfragment\n");
        dir.writeFile(kOtherFragment, "other fragment\n");
        dir.writeFile(kProgramA, program(kVertex, kFragment));
        dir.writeFile(kProgramB, program(kVertex, kOtherFragment));
        dir.writeFile(kMaterial, std::string("[diffuse]\nfile=") + kRed + "\n[shader]\nfile=" + kProgramA + "\n");
        dir.writeFile(kMesh, kTriangle);
        // The PNG encoder does not create folders.
        dir.writeFile("data/images/.keep", "");
        // The PNG writer takes the bare relative path, so that path must resolve in the same
        // folder that dir writes to.
        ASSERT_TRUE(writeRgbPng(kRed, {255, 0, 0}));
        ASSERT_TRUE(writeRgbPng(kGreen, {0, 255, 0}));

        programA = manager.loadShader(kProgramA);
        programB = manager.loadShader(kProgramB);
        material = manager.loadMaterial(kMaterial);
        mesh = manager.loadMesh(kMesh);
        ASSERT_NE(material, kInvalidResourceId);
        ASSERT_NE(mesh, kInvalidResourceId);
        // loadShader returns the program's id alone; the ids of its two sources have to be read
        // out of its record.
        SShaderData a;
        manager.getShader(programA, a.vertex, a.tessControl, a.tessEvaluation, a.geometry, a.fragment);
        vertex = a.vertex;
        fragment = a.fragment;
        manager.addResourceListener(&listener);
        log.clear();
    }

    std::string text(ResourceId id) const {
        std::string content;
        manager.getString(id, content);
        return content;
    }

    SImageData image(ResourceId id) const {
        SImageData data;
        manager.getImage(id, data.pixels, data.width, data.height, data.colorFormat);
        return data;
    }

    SMaterialData materialRecord() const {
        SMaterialData m;
        manager.getMaterial(material, m.diffuseImage, m.normalImage, m.specularImage, m.glowImage, m.alphaImage,
                            m.shader);
        return m;
    }

    std::size_t errorCount() const {
        return static_cast<std::size_t>(std::count_if(log.entries().begin(), log.entries().end(),
                                                      [](const auto& entry) { return entry.level == "Error"; }));
    }

    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // manager is made and outlives it.
    ScopedTempDir dir;
    CResourceManager manager;
    RecordingListener listener;
    LogCapture log;
    ResourceId programA = kInvalidResourceId;
    ResourceId programB = kInvalidResourceId;
    ResourceId material = kInvalidResourceId;
    ResourceId mesh = kInvalidResourceId;
    ResourceId vertex = kInvalidResourceId;
    ResourceId fragment = kInvalidResourceId;
};

TEST_F(CResourceManagerReloadTest, RemembersEveryFileReadIncludeFilesAmongThem) {
    // Sources come before the program that names them, an include follows the source that pulls it
    // in, and the texture precedes its material. The shared vertex source and the include are not
    // repeated for their second user.
    EXPECT_EQ(manager.getSourceFiles(), (std::vector<std::string>{kVertex, kInclude, kFragment, kProgramA,
                                                                  kOtherFragment, kProgramB, kRed, kMaterial, kMesh}));
}

TEST_F(CResourceManagerReloadTest, AnIncludeChangeRebuildsEveryDependentProgramOnce) {
    dir.writeFile(kInclude, "// common 2\n");
    // The first program's file changes in the same batch too; its program still hears of it once.
    dir.writeFile(kProgramA, program(kVertex, kOtherFragment));
    // Program A is reached by three routes, its own file and both of its old sources, and program
    // B by the shared vertex source. Strings are expected before shaders, so a listener that
    // handles a program finds the new source text in place.
    manager.reloadFiles({kInclude, kProgramA});

    EXPECT_EQ(listener.notifications, (std::vector<Notification>{
                                          changed(EResourceType::String, vertex, &manager),
                                          changed(EResourceType::String, fragment, &manager),
                                          changed(EResourceType::Shader, programA, &manager),
                                          changed(EResourceType::Shader, programB, &manager),
                                      }));
    // The include's text takes the place of the directive, and the line break that ended the
    // directive stays, hence the blank line between the two parts.
    EXPECT_EQ(text(vertex), "// common 2\n\nvertex\n");
    EXPECT_TRUE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded data/shadersource/a.vert."))
        << log.dump();
    EXPECT_TRUE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded data/shadersource/a.frag."));
}

TEST_F(CResourceManagerReloadTest, FilesThatDidNotChangeSendNothing) {
    // The mesh is rewritten with the same bytes, so a newer time stamp alone must not count as a
    // change. The unrelated file belongs to no resource and must send nothing either.
    dir.writeFile(kMesh, kTriangle);
    dir.writeFile("data/unrelated.txt", "x");
    manager.reloadFiles({kInclude, kVertex, kFragment, kOtherFragment, kProgramA, kProgramB, kRed, kMaterial, kMesh,
                         "data/unrelated.txt"});

    EXPECT_TRUE(listener.notifications.empty());
    EXPECT_FALSE(log.containsMessage("Reloaded data/mesh/tri.oni.")) << log.dump();
}

TEST_F(CResourceManagerReloadTest, EachKindIsReplacedUnderItsIdThroughItsLoadPath) {
    ASSERT_TRUE(writeRgbPng(kRed, {0, 0, 255, 0, 0, 255}, 2, 1));
    // A second face with the corners reversed adds 3 corners of 3 floats, which takes the position
    // count from 9 to 18.
    dir.writeFile(kMesh, std::string(kTriangle) + "f 3/1/1 2/1/1 1/1/1\n");
    dir.writeFile(kProgramA, program(kVertex, kOtherFragment));
    manager.reloadFiles({kRed, kMesh, kProgramA});

    const ResourceId red = materialRecord().diffuseImage;
    const ResourceId otherFragment = manager.loadString(kOtherFragment);
    // The batch names image, mesh and program in that order, yet the shader is reported first: the
    // sequence does not follow the list. The material is absent because the ids it holds did not
    // change. The other fragment brings no Created entry, since program B had loaded it in the
    // fixture.
    EXPECT_EQ(listener.notifications, (std::vector<Notification>{
                                          changed(EResourceType::Shader, programA, &manager),
                                          changed(EResourceType::Image, red, &manager),
                                          changed(EResourceType::Mesh, mesh, &manager),
                                      }));
    EXPECT_EQ(image(red).pixels, (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 255}));
    // The format the first load asked for stays.
    EXPECT_EQ(image(red).colorFormat, EColorFormat::RGB);
    SMeshData meshData;
    manager.getMesh(mesh, meshData.positions, meshData.indices, meshData.normals, meshData.texCoords,
                    meshData.primitiveType);
    EXPECT_EQ(meshData.positions.size(), 18u);
    SShaderData a;
    manager.getShader(programA, a.vertex, a.tessControl, a.tessEvaluation, a.geometry, a.fragment);
    EXPECT_EQ(a.fragment, otherFragment);

    // A material that names a new texture loads it first, then changes.
    listener.notifications.clear();
    // This text has no shader section, so the reload must clear the old reference: the record is
    // replaced as a whole, not merged.
    dir.writeFile(kMaterial, std::string("[diffuse]\nfile=") + kRed + "\n[normal]\nfile=" + kGreen + "\n");
    manager.reloadFiles({kMaterial});
    // The image is cached by now, so this call just looks up its id; a second load would add a
    // Created entry after the material's.
    const ResourceId green = manager.loadImage(kGreen, EColorFormat::RGB);
    EXPECT_EQ(listener.notifications, (std::vector<Notification>{
                                          resource_testing::created(EResourceType::Image, green, &manager),
                                          changed(EResourceType::Material, material, &manager),
                                      }));
    EXPECT_EQ(materialRecord().normalImage, green);
    EXPECT_EQ(materialRecord().shader, kInvalidResourceId);
    EXPECT_EQ(manager.getSourceFiles().back(), kGreen);
}

TEST_F(CResourceManagerReloadTest, BrokenEditsKeepTheLastGoodVersionAndLogTheReasonOnce) {
    const SMaterialData materialBefore = materialRecord();
    const SImageData redBefore = image(materialBefore.diffuseImage);
    const std::string fragmentBefore = text(fragment);
    dir.writeFile(kRed, "not a png");
    dir.writeFile(kMaterial, "[diffuse]\nfile=data/images/missing.png\n");
    std::remove(kMesh);
    // A new include that does not exist yet.
    dir.writeFile(kFragment, "#include \"later.glsl\"\nfragment 2\n");
    manager.reloadFiles({kRed, kMaterial, kMesh, kFragment});

    EXPECT_TRUE(listener.notifications.empty());
    EXPECT_EQ(materialRecord(), materialBefore);
    EXPECT_EQ(image(materialBefore.diffuseImage), redBefore);
    EXPECT_EQ(text(fragment), fragmentBefore);
    // The reasons, once each: the decoder's; the missing texture's and the material's; the mesh parser's and
    // the mesh load's; the include's and the source's.
    EXPECT_EQ(errorCount(), 7u) << log.dump();
    for (const char* file : {kRed, kMaterial, kMesh, kFragment}) {
        EXPECT_TRUE(log.contains("Warning", "CResourceManager::reloadFiles",
                                 std::string("Failed to reload ") + file + ", keeping the previous version."))
            << file;
    }

    // The next good save takes effect; creating the missing include is such a save.
    listener.notifications.clear();
    // The path of an include is remembered even though reading it failed. Without that entry,
    // whoever watches the listed files would not learn that the file has appeared.
    EXPECT_NE(std::find(manager.getSourceFiles().begin(), manager.getSourceFiles().end(),
                        "data/shadersource/include/later.glsl"),
              manager.getSourceFiles().end());
    dir.writeFile("data/shadersource/include/later.glsl", "// later\n");
    ASSERT_TRUE(writeRgbPng(kRed, {1, 2, 3}));
    // The fragment source is not named here; it is rebuilt because its last failed attempt asked
    // for this include, and program A follows it. Program B uses another fragment and stays quiet.
    manager.reloadFiles({"data/shadersource/include/later.glsl", kRed});
    EXPECT_EQ(listener.notifications, (std::vector<Notification>{
                                          changed(EResourceType::String, fragment, &manager),
                                          changed(EResourceType::Shader, programA, &manager),
                                          changed(EResourceType::Image, materialBefore.diffuseImage, &manager),
                                      }));
    EXPECT_EQ(text(fragment), "// later\n\nfragment 2\n");
}

} // namespace
