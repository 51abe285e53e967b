// Models that name files outside their folder (by "..", percent escapes, absolute names, backslashes or links),
// and model files that cannot be opened: nothing outside the folder is read, and each refusal says why.
#include "io/model/CModelFolder.h"
#include "io/model/GltfFixture.h"
#include "io/model/ModelFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using model_testing::base64;
using model_testing::bytesOf;
using testing_support::ScopedTempDir;

namespace {

// Nine floats take 36 bytes, the byteLength that the glTF texts below give for their buffer and
// view.
const std::string kPositions = bytesOf(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});

// These members are the tail of both glTF texts and leave the closing brace to the builder. The
// primitive names material 0, so each builder must define at least one material before them.
const char* const kTriangleMembers =
    R"("bufferViews": [{"buffer": 0, "byteLength": 36}],
       "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
       "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
       "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0)";

// The URI goes into the JSON as it is, so a quote or backslash in it would have to be escaped by
// the caller.
std::string gltfWithBufferUri(const std::string& uri) {
    return R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 36, "uri": ")" + uri + R"("}],
              "materials": [{}], )" +
           kTriangleMembers + "}";
}

// The positions are embedded in the text, so the image is the only thing the model looks for
// elsewhere. The material uses texture 0, which uses image 0, so the image is really needed by the
// part drawn.
std::string gltfWithImageUri(const std::string& uri) {
    return R"({"asset": {"version": "2.0"},
              "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
           base64(kPositions) + R"("}],
              "images": [{"uri": ")" +
           uri + R"("}], "textures": [{"source": 0}],
              "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}], )" +
           kTriangleMembers + "}";
}

// The folder is fixed, so this fits only models in models/m/ read without an asset root. The text
// ends with a full stop, and the tests for images and libraries append what happens to the
// materials.
std::string refusal(const std::string& model, const std::string& what, const std::string& reference) {
    return "The model file " + model + " names " + what + " " + reference +
           ", which lies outside its folder models/m/; a model's files are read only at or below its own folder (or "
           "--asset-root).";
}

// A model folder models/m/ beside a folder secret/ that holds a buffer, an image and a material library of its
// own, with links inside the model folder that point into secret/.
class HostileModelFileTest : public ::testing::Test {
protected:
    HostileModelFileTest() {
        dir.writeFile("secret/secret.bin", kPositions);
        dir.writeFile("secret/secret.png", "not read");
        // The material has the name that the OBJ test uses, so reading this library by mistake
        // would show as a part with a material.
        dir.writeFile("secret/secret.mtl", "newmtl paint\nKd 1 0 0\n");
        dir.writeFile("models/m/tri.bin", kPositions);
        // This file exists to create the folder sub/, through which some of the references below
        // pass.
        dir.writeFile("models/m/sub/keep", "");
        // This is a valid buffer in the working directory, so a model that looked there would load
        // it instead of failing.
        dir.writeFile("cwd.bin", kPositions);
        // A relative link is resolved from the folder that holds it, so two steps up from
        // models/m/ lead to the folder that contains secret/. The second link has an absolute
        // target and covers a whole folder.
        std::filesystem::create_symlink("../../secret/secret.bin", "models/m/link.bin");
        std::filesystem::create_symlink(dir.path() + "/secret", "models/m/linked");
    }

    // The asset root is static and outlives the fixture; left set, it would widen what later tests
    // in the same process may read. The destructor runs even after a fatal check ends a test
    // early.
    ~HostileModelFileTest() override { CModelFolder::setAssetRoot(""); }

    bool read(const std::string& file, const std::string& content) {
        dir.writeFile(file, content);
        // The model and the error are reset so that a case cannot pass on the warnings, images or
        // message of the case before it.
        model = SModelData{};
        error.clear();
        return readModelFile(file, model, error);
    }

    ScopedTempDir dir;
    SModelData model;
    std::string error;
};

TEST_F(HostileModelFileTest, GltfBuffersOutsideTheModelFolderFailTheModel) {
    const std::string absolute = dir.path() + "/secret/secret.bin";
    // The second member is the name as the message must show it: percent escapes are decoded, in
    // either case of the hex digits, but ".." steps are not folded away. The links have harmless
    // names and are refused for where they lead.
    const struct {
        const char* uri;
        std::string reference;
    } refused[] = {
        {"../../secret/secret.bin", "../../secret/secret.bin"},
        {"%2E%2E/%2e%2e/secret/secret.bin", "../../secret/secret.bin"},
        {"sub/../../../secret/secret.bin", "sub/../../../secret/secret.bin"},
        {absolute.c_str(), absolute},
        {"link.bin", "link.bin"},
        {"linked/secret.bin", "linked/secret.bin"},
    };
    for (const auto& buffer : refused) {
        SCOPED_TRACE(buffer.uri);

        EXPECT_FALSE(read("models/m/model.gltf", gltfWithBufferUri(buffer.uri)));

        EXPECT_EQ(error, refusal("models/m/model.gltf", "the buffer", buffer.reference));
    }
}

TEST_F(HostileModelFileTest, GltfBuffersWithinTheModelFolderLoadAndTheWorkingDirectoryIsNotSearched) {
    // The percent escape stands for "t", so the last name is tri.bin again. The second one steps
    // out of sub/ but stays within the model folder.
    for (const char* uri : {"tri.bin", "sub/../tri.bin", "%74ri.bin"}) {
        SCOPED_TRACE(uri);

        EXPECT_TRUE(read("models/m/model.gltf", gltfWithBufferUri(uri))) << error;
    }

    // The name lies within the model folder, where there is no such file, so the error is a plain
    // "not found" and not a refusal.
    EXPECT_FALSE(read("models/m/model.gltf", gltfWithBufferUri("cwd.bin")));

    EXPECT_EQ(error, "The model file models/m/model.gltf could not be read: File not found : cwd.bin.");
}

TEST_F(HostileModelFileTest, GltfImagesOutsideTheModelFolderAreWarnedAndNotRead) {
    const std::string absolute = dir.path() + "/secret/secret.png";
    const struct {
        const char* uri;
        std::string reference;
    } refused[] = {
        {"../../secret/secret.png", "../../secret/secret.png"},
        {"%2E%2E/%2E%2E/secret/secret.png", "../../secret/secret.png"},
        {absolute.c_str(), absolute},
        {"linked/secret.png", "linked/secret.png"},
    };
    for (const auto& image : refused) {
        SCOPED_TRACE(image.uri);

        // Unlike a missing buffer, a refused image does not fail the model: it keeps its entry,
        // marked as no file, and adds a warning.
        ASSERT_TRUE(read("models/m/model.gltf", gltfWithImageUri(image.uri))) << error;

        ASSERT_EQ(model.images.size(), 1u);
        EXPECT_FALSE(model.images[0].isFile);
        // Comparing the whole list also shows that there is exactly one warning.
        EXPECT_EQ(model.warnings,
                  std::vector<std::string>{refusal("models/m/model.gltf", "the image", image.reference) +
                                           " The materials that use it are drawn with the default "
                                           "material."});
    }

    // No tex.png is written in this test, so isFile tells that the reference was accepted, not
    // that the image exists.
    ASSERT_TRUE(read("models/m/model.gltf", gltfWithImageUri("sub/../tex.png"))) << error;
    EXPECT_TRUE(model.images.at(0).isFile);
    EXPECT_TRUE(model.warnings.empty());
}

TEST_F(HostileModelFileTest, ObjLibrariesAndTexturesOutsideTheModelFolderAreWarnedAndNotRead) {
    const std::string triangle = "usemtl paint\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    // (The OBJ parser takes backslashes in mtllib names as escapes and drops them, so "..\" names no folder there.)
    const std::string absolute = dir.path() + "/secret/secret.mtl";
    const struct {
        std::string name;
        std::string reference;
    } libraries[] = {
        {"../../secret/secret.mtl", "../../secret/secret.mtl"},
        {absolute, absolute},
        {"linked/secret.mtl", "linked/secret.mtl"},
    };
    for (const auto& library : libraries) {
        SCOPED_TRACE(library.name);

        ASSERT_TRUE(read("models/m/model.obj", "mtllib " + library.name + "\n" + triangle)) << error;

        // An index of -1 means that the part has no material of the file, although the refused
        // library defines one named paint.
        EXPECT_EQ(model.parts.at(0).material, -1);
        EXPECT_EQ(model.warnings,
                  std::vector<std::string>{refusal("models/m/model.obj", "the material library", library.reference) +
                                           " Its parts get the default material."});
    }

    // Four different texture statements are tried, two of them with backslashes. Both spellings
    // must be refused alike and reported with forward slashes.
    for (const char* texture : {"map_Kd ../../secret/secret.png", "map_Ke ..\\..\\secret\\secret.png",
                                "norm ../../secret/secret.png", "map_d ..\\..\\secret\\secret.png"}) {
        SCOPED_TRACE(texture);
        dir.writeFile("models/m/paint.mtl", std::string("newmtl paint\nKd 1 0 0\n") + texture + "\n");

        ASSERT_TRUE(read("models/m/model.obj", "mtllib paint.mtl\n" + triangle)) << error;

        ASSERT_EQ(model.images.size(), 1u);
        EXPECT_FALSE(model.images[0].isFile);
        EXPECT_EQ(model.warnings,
                  std::vector<std::string>{refusal("models/m/model.obj", "the image", "../../secret/secret.png") +
                                           " The materials that use it are drawn with the default "
                                           "material."});
    }
}

TEST_F(HostileModelFileTest, AnAssetRootWidensWhereModelsRead) {
    CModelFolder::setAssetRoot("models");
    // secret/ lies beside models/, so the wider root still does not reach it, and the message now
    // names both places.
    EXPECT_FALSE(read("models/m/model.gltf", gltfWithBufferUri("../../secret/secret.bin")));
    EXPECT_NE(error.find("outside its folder models/m/ and the asset root models;"), std::string::npos) << error;

    dir.writeFile("models/shared.bin", kPositions);
    EXPECT_TRUE(read("models/m/model.gltf", gltfWithBufferUri("../shared.bin"))) << error;

    // With the root above secret/, the link that was refused before now loads: what counts is
    // whether its target lies within the root.
    CModelFolder::setAssetRoot(dir.path());
    EXPECT_TRUE(read("models/m/model.gltf", gltfWithBufferUri("link.bin"))) << error;
}

TEST_F(HostileModelFileTest, ModelFilesThatCannotBeOpenedSayWhy) {
    for (const char* missing : {"missing.gltf", "missing.obj"}) {
        // This calls readModelFile directly because the fixture's read() would first create the
        // file.
        EXPECT_FALSE(readModelFile(missing, model, error));
        EXPECT_EQ(error, "The model file " + std::string(missing) + " could not be read: No such file or directory.");
    }

    // As root, permissions do not keep a file from being read: the reading process gives up root first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Once root is given up, the process must still be able to enter the directory, so that the
    // refusal comes from the mode of the file itself.
    chmod(dir.path().c_str(), 0755);
    for (const char* file : {"locked.gltf", "locked.obj"}) {
        SCOPED_TRACE(file);
        dir.writeFile(file, "");
        chmod(file, 0);
        const auto readWithoutRoot = [file] {
            // The group must be changed first, since after setuid the process may no longer change
            // it. Without root the condition is false at once and nothing changes. Exit code 2
            // means that root could not be given up, 1 that the file was read after all, and 0
            // that it was refused as expected.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                std::_Exit(2);
            }
            SModelData unread;
            std::string reason;
            const bool read = readModelFile(file, unread, reason);
            // The death test compares its pattern with what the child writes to stderr. That
            // stream is unbuffered, so the text gets out although _Exit flushes nothing and runs
            // no destructors.
            std::fprintf(stderr, "%s\n", reason.c_str());
            std::_Exit(read ? 1 : 0);
        };

        // The lambda runs in a child process, so giving up root there does not affect the test
        // itself. The last argument is a regular expression, hence the escaped full stop at its
        // end.
        EXPECT_EXIT(readWithoutRoot(), ::testing::ExitedWithCode(0),
                    "The model file " + std::string(file) + " could not be read: Permission denied\\.");
    }
}

} // namespace
