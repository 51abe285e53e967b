/*
 * Checks how material and shader program files are resolved into images, texts and shaders, and
 * what remains when one part fails. A material load reads an ini file, loads the textures in a
 * fixed slot order and then the shader program, which in turn loads its sources; the record that
 * ties the parts together is created last. The tests follow this through ids, through the creation
 * notices kept by the listener and through the captured log. Ids count from 0 separately for each
 * resource type, so image 0, string 0 and material 0 can exist side by side.
 */
#include "resource/core/CResourceManager.h"

#include "resource/core/PngFixture.h"
#include "resource/core/RecordingListener.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

using resource_testing::created;
using resource_testing::Notification;
using resource_testing::RecordingListener;
using resource_testing::writeRgbPng;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// Flattens a material into one list so that a test can compare all slots at once, in the order
// diffuse, normal, specular, glow, alpha, shader. An id that is not found gives an empty list,
// which differs from a material without parts, whose list holds six times -1.
std::vector<ResourceId> materialIds(const IResourceManager& manager, ResourceId id) {
    SMaterialData m;
    if (!manager.getMaterial(id, m.diffuseImage, m.normalImage, m.specularImage, m.glowImage, m.alphaImage, m.shader)) {
        return {};
    }
    return {m.diffuseImage, m.normalImage, m.specularImage, m.glowImage, m.alphaImage, m.shader};
}

// Record order: vertex, tessellation control, tessellation evaluation, geometry, fragment.
std::vector<ResourceId> shaderIds(const IResourceManager& manager, ResourceId id) {
    SShaderData s;
    // As with materials, a failed lookup gives an empty list, not five times -1.
    if (!manager.getShader(id, s.vertex, s.tessControl, s.tessEvaluation, s.geometry, s.fragment)) {
        return {};
    }
    return {s.vertex, s.tessControl, s.tessEvaluation, s.geometry, s.fragment};
}

EColorFormat imageFormat(const IResourceManager& manager, ResourceId id) {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The result of the lookup is not checked. Starting from Unknown means that a lookup which
    // writes nothing cannot pass for RGB or R.
    EColorFormat format = EColorFormat::Unknown;
    manager.getImage(id, pixels, width, height, format);
    return format;
}

class CResourceManagerMaterialTest : public ::testing::Test {
protected:
    // Writes the files that most tests build on. The include goes into data/shadersource/include
    // because the preprocessor looks there, while vs.glsl names it without a path. The listener is
    // added last, before any load, so it sees each creation from id 0 on.
    void SetUp() override {
        ASSERT_TRUE(writeRgbPng("diffuse.png"));
        ASSERT_TRUE(writeRgbPng("specular.png"));
        dir.writeFile("data/shadersource/include/common.glsl", "float common();\n");
        dir.writeFile("vs.glsl", "#version 410 core\n#include \"common.glsl\"\nvoid main() {}\n");
        dir.writeFile("fs.glsl", "#version 410 core\nvoid main() {}\n");
        dir.writeFile("program.ini", "[vertex]\nfile=vs.glsl\n[fragment]\nfile=fs.glsl\n");
        manager.addResourceListener(&listener);
    }

    ScopedTempDir dir;
    LogCapture log;
    CResourceManager manager;
    RecordingListener listener;
};

TEST_F(CResourceManagerMaterialTest, LoadsPartsBeforeTheMaterialAndOnlyOnce) {
    // The unknown section names a file that does not exist. The load still succeeds and logs
    // nothing about it, so sections outside the known slots are skipped.
    dir.writeFile("stone.ini", "[diffuse]\nfile=diffuse.png\n[specular]\nfile=specular.png\n"
                               "[shader]\nfile=program.ini\n[unknown]\nfile=none.png\n");

    const ResourceId material = manager.loadMaterial("stone.ini");
    ASSERT_EQ(material, 0) << log.dump();
    // The second load is answered from the cache: the log compared at the end holds a single line
    // for stone.ini.
    EXPECT_EQ(manager.loadMaterial("stone.ini"), material);

    // Image 0 is the diffuse and image 1 the specular texture; the last 0 is the shader, counted
    // on its own.
    EXPECT_EQ(materialIds(manager, material), (std::vector<ResourceId>{0, -1, 1, -1, -1, 0}));
    EXPECT_EQ(imageFormat(manager, 0), EColorFormat::RGB);
    EXPECT_EQ(imageFormat(manager, 1), EColorFormat::R);
    EXPECT_EQ(shaderIds(manager, 0), (std::vector<ResourceId>{0, -1, -1, -1, 1}));
    std::string vertexSource;
    ASSERT_TRUE(manager.getString(0, vertexSource));
    EXPECT_EQ(vertexSource, "#version 410 core\n#line 1 1\nfloat common();\n#line 2 0\n\nvoid main() {}\n");

    // Parts are announced before what refers to them, so a listener told of the shader or the
    // material has already heard of every id inside it.
    const std::vector<Notification> expected = {
        created(EResourceType::Image, 0, &manager),  created(EResourceType::Image, 1, &manager),
        created(EResourceType::String, 0, &manager), created(EResourceType::String, 1, &manager),
        created(EResourceType::Shader, 0, &manager), created(EResourceType::Material, 0, &manager)};
    EXPECT_EQ(listener.notifications, expected);
    EXPECT_EQ(log.dump(), "Debug|CResourceManager::loadMaterial|Loading material from file stone.ini.\n"
                          "Debug|CResourceManager::loadShader|Loading shader from file program.ini.\n"
                          "Debug|CResourceManager::loadString|Loading text from file vs.glsl.\n"
                          "Debug|CResourceManager::loadString|Loading text from file fs.glsl.\n");
}

// Each slot loads its own file, in slot order, with its own channel layout: colour and normal maps RGB, the rest R.
TEST_F(CResourceManagerMaterialTest, EverySlotLoadsItsOwnImageInItsOwnFormat) {
    const char* const slots[] = {"diffuse", "normal", "specular", "glow", "alpha"};
    std::string material;
    for (const char* slot : slots) {
        ASSERT_TRUE(writeRgbPng(std::string(slot) + ".png"));
        material += std::string("[") + slot + "]\nfile=" + slot + ".png\n";
    }
    dir.writeFile("all.ini", material);

    const ResourceId id = manager.loadMaterial("all.ini");
    EXPECT_EQ(materialIds(manager, id), (std::vector<ResourceId>{0, 1, 2, 3, 4, -1})) << log.dump();
    const EColorFormat expected[] = {EColorFormat::RGB, EColorFormat::RGB, EColorFormat::R, EColorFormat::R,
                                     EColorFormat::R};
    // Image ids are given out in load order, so id 3 belongs to slots[3], glow. That is why one
    // number can serve as both id and array index.
    for (ResourceId image = 0; image < 5; ++image) {
        EXPECT_EQ(imageFormat(manager, image), expected[image]) << slots[image];
    }
}

TEST_F(CResourceManagerMaterialTest, MaterialsWithoutEntriesHaveNoParts) {
    dir.writeFile("empty.ini", "");
    // Section and key names are case-sensitive: the first entry has a wrong section, the second a
    // wrong key. The texture exists, so a looser match would show up as image 0 instead of -1.
    dir.writeFile("other.ini", "[Diffuse]\nfile=diffuse.png\n[diffuse]\nFile=diffuse.png\n");

    EXPECT_EQ(materialIds(manager, manager.loadMaterial("empty.ini")), std::vector<ResourceId>(6, -1));
    EXPECT_EQ(materialIds(manager, manager.loadMaterial("other.ini")), std::vector<ResourceId>(6, -1));
    // Only the two materials themselves were announced, no image.
    EXPECT_EQ(listener.notifications.size(), 2u);
}

TEST_F(CResourceManagerMaterialTest, MaterialsShareTextures) {
    dir.writeFile("a.ini", "[diffuse]\nfile=diffuse.png\n");
    dir.writeFile("b.ini", "[normal]\nfile=diffuse.png\n[glow]\nfile=specular.png\n");

    EXPECT_EQ(materialIds(manager, manager.loadMaterial("a.ini")), (std::vector<ResourceId>{0, -1, -1, -1, -1, -1}));
    // The texture loaded as diffuse by the first material comes back as image 0 in the normal slot
    // of the second, so sharing goes by file and not by slot. Only the glow texture is new and
    // gets id 1.
    EXPECT_EQ(materialIds(manager, manager.loadMaterial("b.ini")), (std::vector<ResourceId>{-1, 0, -1, 1, -1, -1}));
}

TEST_F(CResourceManagerMaterialTest, FailedTextureKeepsEarlierTexturesAndRetries) {
    const struct {
        const char* section;
        const char* message;
    } cases[] = {
        {"diffuse", "Failed to load diffuse texture specified in material file m.ini."},
        {"normal", "Failed to load normal texture specified in material file m.ini."},
        {"specular", "Failed to load specular texture specified in material file m.ini."},
        {"glow", "Failed to load glow texture specified in material file m.ini."},
        {"alpha", "Failed to load alpha texture specified in material file m.ini."},
    };
    for (const auto& testCase : cases) {
        // Each case has its own directory, log, manager and listener, so ids and notification
        // counts start from zero and nothing cached by an earlier case can hide a failure.
        ScopedTempDir caseDir;
        ASSERT_TRUE(writeRgbPng("first.png"));
        // The good texture needs a slot other than the failing one. When diffuse itself fails, the
        // good one moves to alpha, which is loaded later although its section stands first in the
        // file: slot order counts, not file order.
        const std::string firstSection = std::string(testCase.section) == "diffuse" ? "alpha" : "diffuse";
        caseDir.writeFile("m.ini",
                          "[" + firstSection + "]\nfile=first.png\n[" + testCase.section + "]\nfile=missing.png\n");
        LogCapture caseLog;
        CResourceManager caseManager;
        RecordingListener caseListener;
        caseManager.addResourceListener(&caseListener);

        EXPECT_EQ(caseManager.loadMaterial("m.ini"), -1);
        EXPECT_TRUE(caseLog.contains("Error", "CResourceManager::loadMaterial", testCase.message)) << caseLog.dump();
        // Only a diffuse texture is loaded before the failing one; it stays loaded and cached.
        const std::size_t loadedBefore = firstSection == "diffuse" ? 1 : 0;
        EXPECT_EQ(caseListener.notifications.size(), loadedBefore) << testCase.section;
        // In four cases this is answered from the cache; in the diffuse case the image is loaded
        // here for the first time. Both ways lead to id 0 and one notification in total.
        EXPECT_EQ(caseManager.loadImage("first.png", EColorFormat::RGB), 0);
        EXPECT_EQ(caseListener.notifications.size(), 1u) << testCase.section;

        // Once the missing texture exists, the same manager loads the material and gives it id 0,
        // so the failure was neither remembered nor given an id.
        ASSERT_TRUE(writeRgbPng("missing.png"));
        EXPECT_EQ(caseManager.loadMaterial("m.ini"), 0) << caseLog.dump();
    }
}

TEST_F(CResourceManagerMaterialTest, MaterialFailures) {
    // A file key with nothing after the equals sign still counts as an entry and fails the
    // material, whereas a slot without an entry is left at -1.
    dir.writeFile("empty-name.ini", "[diffuse]\nfile=\n");
    dir.writeFile("bad-shader.ini", "[diffuse]\nfile=diffuse.png\n[shader]\nfile=missing.ini\n");

    EXPECT_EQ(manager.loadMaterial("missing.ini"), -1);
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadMaterial",
                             "Failed to load material file missing.ini as ini file."));
    EXPECT_EQ(manager.loadMaterial("empty-name.ini"), -1);
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadMaterial",
                             "Failed to load diffuse texture specified in material file empty-name.ini."));
    EXPECT_EQ(manager.loadMaterial("bad-shader.ini"), -1);
    EXPECT_TRUE(
        log.contains("Error", "CResourceManager::loadShader", "Failed to load shader program file missing.ini"));
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadMaterial",
                             "Failed to load custom shader file specified in material file bad-shader.ini."));
    // Of the three failed loads, only the last got as far as a texture. It stays loaded although
    // the shader after it failed, and no material was announced.
    EXPECT_EQ(listener.notifications, (std::vector<Notification>{created(EResourceType::Image, 0, &manager)}));
}

TEST_F(CResourceManagerMaterialTest, ShaderRecordOrderAndOptionalStages) {
    for (const char* name : {"tc.glsl", "te.glsl", "gs.glsl"}) {
        // The text is just the file name, not valid GLSL. That is enough because loading stores
        // the source and does not compile it.
        dir.writeFile(name, name);
    }
    // The sections are deliberately out of order, to show that neither the load order nor the
    // record order follows the file.
    dir.writeFile("full.ini",
                  "[geometry]\nfile=gs.glsl\n[tessellation_evaluation]\nfile=te.glsl\n"
                  "[tessellation_control]\nfile=tc.glsl\n[fragment]\nfile=fs.glsl\n[vertex]\nfile=vs.glsl\n");

    EXPECT_EQ(shaderIds(manager, manager.loadShader("program.ini")), (std::vector<ResourceId>{0, -1, -1, -1, 1}));
    // Sources load vertex, fragment, tessellation control, tessellation evaluation, geometry; shared ones once.
    EXPECT_EQ(shaderIds(manager, manager.loadShader("full.ini")), (std::vector<ResourceId>{0, 2, 3, 4, 1}));
    EXPECT_EQ(manager.loadShader("full.ini"), 1);
    // Five texts and two shaders; the repeated load adds nothing.
    EXPECT_EQ(listener.notifications.size(), 7u);
}

TEST_F(CResourceManagerMaterialTest, PlainTextLoadIsSharedWithShaders) {
    // A plain text load does not expand includes. As texts are cached by file, the shader loaded
    // afterwards gets this same entry with its #include line still in place, so here the first
    // load decides what is stored.
    const ResourceId plain = manager.loadString("vs.glsl");

    const ResourceId program = manager.loadShader("program.ini");

    EXPECT_EQ(shaderIds(manager, program)[0], plain);
    std::string text;
    ASSERT_TRUE(manager.getString(plain, text));
    EXPECT_NE(text.find("#include \"common.glsl\""), std::string::npos);
}

TEST_F(CResourceManagerMaterialTest, ShaderFileWithoutRequiredStagesLoadsNothing) {
    dir.writeFile("vertex-only.ini", "[vertex]\nfile=vs.glsl\n");
    dir.writeFile("fragment-only.ini", "[fragment]\nfile=fs.glsl\n");

    // The loop variable is a std::string so that it can be joined with the literals of the
    // message.
    for (const std::string file : {"vertex-only.ini", "fragment-only.ini"}) {
        EXPECT_EQ(manager.loadShader(file), -1);
        EXPECT_TRUE(log.contains("Error", "CResourceManager::loadShader",
                                 "The shader program file " + file +
                                     " is missing a vertex and/or fragment shader source file specifier."));
    }
    EXPECT_TRUE(listener.notifications.empty());
    // The stages are checked before any source is read, so the vertex file that is named correctly
    // must not be loaded either. The log is not cleared between the two files, so this covers
    // both.
    EXPECT_FALSE(log.containsMessage("Loading text from file vs.glsl."));
}

TEST_F(CResourceManagerMaterialTest, FailedStageKeepsEarlierSources) {
    const struct {
        const char* section;
        const char* message;
        // Sources loaded before the failure: none when vertex fails, one when fragment fails and
        // two for the optional stages, which come after both.
        std::size_t stringsBefore;
    } cases[] = {
        {"vertex",
         "The vertex shader source file missing.glsl, specified in the shader program file p.ini could not "
         "be loaded.",
         0},
        {"fragment",
         "The fragment shader source file missing.glsl, specified in the shader program file p.ini could "
         "not be loaded.",
         1},
        {"tessellation_control",
         "The tessellation control shader source file missing.glsl, specified in the shader "
         "program file p.ini could not be loaded.",
         2},
        {"tessellation_evaluation",
         "The tessellation evaluation shader source file missing.glsl, specified in the "
         "shader program file p.ini could not be loaded.",
         2},
        {"geometry",
         "The geometry shader source file missing.glsl, specified in the shader program file p.ini could "
         "not be loaded.",
         2},
    };
    for (const auto& testCase : cases) {
        std::string ini = "[vertex]\nfile=vs.glsl\n[fragment]\nfile=fs.glsl\n";
        // For vertex and fragment this repeats a section that is already there. The later value
        // wins, which is why the error names missing.glsl and not the working file.
        ini += std::string("[") + testCase.section + "]\nfile=missing.glsl\n";
        dir.writeFile("p.ini", ini);
        LogCapture caseLog;
        CResourceManager caseManager;
        RecordingListener caseListener;
        caseManager.addResourceListener(&caseListener);

        EXPECT_EQ(caseManager.loadShader("p.ini"), -1);

        EXPECT_TRUE(caseLog.contains("Error", "CResourceManager::loadShader", testCase.message)) << caseLog.dump();
        EXPECT_EQ(caseListener.notifications.size(), testCase.stringsBefore) << testCase.section;
        // An empty source file is enough for the retry to succeed.
        dir.writeFile("missing.glsl", "");
        EXPECT_EQ(caseManager.loadShader("p.ini"), 0) << "a fixed program loads on the next try";
        // The directory is shared by all cases, so the file has to go again or the next case would
        // find it and not fail.
        std::remove("missing.glsl");
    }
}

TEST_F(CResourceManagerMaterialTest, FailedIncludeFailsTheSource) {
    // Replaces the fragment source from SetUp. The vertex source keeps its valid include, so the
    // failure comes only after one source has loaded.
    dir.writeFile("fs.glsl", "#include \"missing.glsl\"\n");

    EXPECT_EQ(manager.loadShader("program.ini"), -1);

    // One cause is reported by each layer it passes through, innermost first: the preprocessor
    // names the include, loadString the text file and loadShader the program. The exact comparison
    // also shows that no other message is logged.
    const std::string expected =
        "Debug|CResourceManager::loadShader|Loading shader from file program.ini.\n"
        "Debug|CResourceManager::loadString|Loading text from file vs.glsl.\n"
        "Debug|CResourceManager::loadString|Loading text from file fs.glsl.\n"
        "Error|CShaderPreprocessor::preprocess|Failed to open include file data/shadersource/include/missing.glsl.\n"
        "Error|CResourceManager::loadString|Failed to preprocess the text file fs.glsl.\n"
        "Error|CResourceManager::loadShader|The fragment shader source file fs.glsl, specified in the shader program "
        "file program.ini could not be loaded.\n";
    EXPECT_EQ(log.dump(), expected);
}

} // namespace
