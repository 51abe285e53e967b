// Files each within its own limit that together would ask for gigabytes: the load's budget refuses them from what
// they declare, before anything is decoded or built, and a file named by several paths is read once.
#include "io/CLoadBudget.h"
#include "io/model/ModelFile.h"
#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TimeBounds.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;
using testing_support::secondsAllowed;

namespace {

const std::string kBudgetText = "past the load budget of 1024 MB.";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string pngOf(unsigned width, unsigned height, unsigned char shade) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3, shade);
    std::vector<unsigned char> png;
    lodepng::encode(png, pixels, width, height, LCT_RGB, 8);
    return std::string(png.begin(), png.end());
}

// A small PNG whose header says it is side x side pixels: what a decoder would be asked to allocate, in a few bytes.
std::string pngClaiming(unsigned side, unsigned char variant) {
    std::string png = pngOf(1, 1, variant);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((side >> (24 - 8 * i)) & 0xff);
        png[20 + i] = static_cast<char>((side >> (24 - 8 * i)) & 0xff);
    }
    const unsigned crc = lodepng_crc32(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17);
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xff);
    }
    return png;
}

// One triangle, its positions in tri.bin; extra goes into the top-level object.
std::string gltfWith(const std::string& extra) {
    return R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "tri.bin", "byteLength": 36}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}])" +
           extra + "}";
}

std::string triangleBuffer() {
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return std::string(reinterpret_cast<const char*>(positions), sizeof(positions));
}

// Spellings of one file beside the model: "x.png", "./x.png", "././x.png", "sub/../x.png", ...
std::vector<std::string> spellingsOf(const std::string& name, std::size_t count) {
    std::vector<std::string> spellings;
    for (std::size_t i = 0; i < count; ++i) {
        std::string prefix;
        for (std::size_t k = 0; k < i / 2; ++k) {
            prefix += i % 2 == 0 ? "./" : "sub/../";
        }
        spellings.push_back(prefix + name);
    }
    return spellings;
}

class HostileBudgetTest : public ::testing::Test {
protected:
    HostileBudgetTest() {
        directory.writeFile("sub/.keep", "");
        directory.writeFile("tri.bin", triangleBuffer());
    }

    bool loadModel(const std::string& file) {
        log.clear();
        resources.beginLoad();
        const auto start = std::chrono::steady_clock::now();
        std::vector<SModelPartResource> parts;
        const bool loaded = resources.loadModel(file, parts);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return loaded;
    }

    bool anErrorContains(const std::string& part) const {
        for (const auto& entry : log.entries()) {
            if (entry.level == "Error" && contains(entry.message, part)) {
                return true;
            }
        }
        return false;
    }

    std::string lastError() const {
        std::string last;
        for (const auto& entry : log.entries()) {
            if (entry.level == "Error") {
                last = entry.message;
            }
        }
        return last;
    }

    ScopedTempDir directory;
    LogCapture log;
    CResourceManager resources;
    double seconds = 0.0;
};

TEST_F(HostileBudgetTest, AnImageNamedByManyPathsIsLoadedOnce) {
    directory.writeFile("x.png", pngOf(16, 16, 90));
    std::set<ResourceId> ids;
    for (const std::string& spelling : spellingsOf("x.png", 12)) {
        ids.insert(resources.loadImage(spelling, EColorFormat::RGB));
    }
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_NE(*ids.begin(), kInvalidResourceId);

    // The same in a model: forty materials on one image make one derived colour map, not forty.
    std::string mtl;
    std::string obj = "mtllib x.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::vector<std::string> spellings = spellingsOf("x.png", 40);
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        mtl += "newmtl m" + std::to_string(i) + "\nKd 1 1 1\nmap_Kd " + spellings[i] + "\n";
        obj += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
    }
    directory.writeFile("x.mtl", mtl);
    directory.writeFile("x.obj", obj);
    std::vector<SModelPartResource> parts;
    ASSERT_TRUE(resources.loadModel("x.obj", parts)) << log.dump();
    ASSERT_EQ(parts.size(), 40u);
    std::set<ResourceId> diffuseImages;
    for (const SModelPartResource& part : parts) {
        ResourceId diffuse = kInvalidResourceId;
        ResourceId unused = kInvalidResourceId;
        ASSERT_TRUE(resources.getMaterial(part.material, diffuse, unused, unused, unused, unused, unused));
        diffuseImages.insert(diffuse);
    }
    EXPECT_EQ(diffuseImages.size(), 1u);
}

TEST_F(HostileBudgetTest, AMaterialLibraryNamedByManyPathsIsReadOnce) {
    std::string mtl;
    for (int i = 0; i < 3; ++i) {
        mtl += "newmtl m" + std::to_string(i) + "\nKd 0.5 0.5 0.5\n";
    }
    directory.writeFile("lib.mtl", mtl);
    std::string obj;
    for (const std::string& spelling : spellingsOf("lib.mtl", 40)) {
        obj += "mtllib " + spelling + "\n";
    }
    directory.writeFile("x.obj", obj + "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl m1\nf 1 2 3\n");
    SModelData model;
    std::string error;
    ASSERT_TRUE(readModelFile("x.obj", model, error)) << error;
    EXPECT_EQ(model.materials.size(), 3u);
}

// A scene may name one mesh or one model by many paths: each is read once, and a file written anew under a name is
// not taken for the one read before.
TEST_F(HostileBudgetTest, MeshesAndModelsNamedByManyPathsAreReadOnce) {
    directory.writeFile("x.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::set<ResourceId> meshes;
    std::set<ResourceId> modelMeshes;
    for (const std::string& spelling : spellingsOf("x.obj", 12)) {
        meshes.insert(resources.loadMesh(spelling));
        std::vector<SModelPartResource> parts;
        ASSERT_TRUE(resources.loadModel(spelling, parts)) << log.dump();
        ASSERT_EQ(parts.size(), 1u);
        modelMeshes.insert(parts[0].mesh);
    }
    EXPECT_EQ(meshes.size(), 1u);
    EXPECT_NE(*meshes.begin(), kInvalidResourceId);
    EXPECT_EQ(modelMeshes.size(), 1u);

    directory.writeFile("y.obj", "v 0 0 0\nv 2 0 0\nv 0 2 0\nf 1 2 3\n");
    const ResourceId first = resources.loadMesh("y.obj");
    ASSERT_EQ(std::remove((directory.path() + "/y.obj").c_str()), 0);
    directory.writeFile("z.obj", "v 0 0 0\nv 3 0 0\nv 0 3 0\nf 1 2 3\nf 1 3 2\n");
    EXPECT_NE(resources.loadMesh("z.obj"), first);
}

// Each case would take gigabytes if it were built; the refusal comes from the declared sizes, within seconds.
TEST_F(HostileBudgetTest, ModelsDeclaringMoreThanTheBudgetAreRefusedBeforeBuilding) {
    std::string images;
    std::string textures;
    std::string materials;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "big" + std::to_string(i) + ".png";
        directory.writeFile(name, pngClaiming(8192, static_cast<unsigned char>(i)));
        images += std::string(i == 0 ? "" : ",") + R"({"uri": ")" + name + "\"}";
        textures += std::string(i == 0 ? "" : ",") + R"({"source": )" + std::to_string(i) + "}";
        materials += std::string(i == 0 ? "" : ",") + R"({"pbrMetallicRoughness": {"baseColorTexture": {"index": )" +
                     std::to_string(i) + "}}}";
    }
    directory.writeFile("images.gltf",
                        gltfWith(R"(, "nodes": [{"mesh": 0}], "meshes": [{"primitives": [
        {"attributes": {"POSITION": 0}, "material": 0}]}], "images": [)" +
                                 images + R"(], "textures": [)" + textures + R"(], "materials": [)" + materials + "]"));

    std::string manyNodes = R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": [)";
    // A quarter of a million placements is enough to pass the budget; the JSON tree stays small for the test's peak.
    for (int i = 0; i < 250000; ++i) {
        manyNodes += i == 0 ? "{\"mesh\": 0, \"name\": \"n\"}" : ",{\"mesh\": 0, \"name\": \"n\"}";
    }
    directory.writeFile("nodes.gltf", gltfWith(manyNodes + "]"));

    directory.writeFile("zeros.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "accessors": [{"componentType": 5126, "count": 67108864, "type": "VEC3"}]})");

    const struct {
        const char* file;
        const char* declared;
    } cases[] = {
        {"images.gltf", "declares 10240 MB of decoded image pixels, which brings its load to 10240.08 MB"},
        {"nodes.gltf", "declares 1220.71 MB of nodes and primitives, which brings its load to 1373.30 MB"},
        {"zeros.gltf", "declares 1792 MB of vertex and index data, which brings its load to 1792.01 MB"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.file);
        EXPECT_FALSE(loadModel(refused.file));
        const std::string error = lastError();
        EXPECT_TRUE(contains(error, std::string("The file ") + refused.file + " " + refused.declared)) << error;
        EXPECT_TRUE(contains(error, kBudgetText)) << error;
        EXPECT_LT(seconds, secondsAllowed(5.0));
    }
}

// A 64 MB text of zeros, of empty arrays, or a glTF padded with them parses into gigabytes of tree: the values are
// counted first, and a text of more than one per 4 bytes (beyond a small document's share) is not parsed.
TEST_F(HostileBudgetTest, JsonOfMoreValuesThanItsSizeAllowsIsNotParsed) {
    const std::size_t size = 64u * 1024u * 1024u - 64u;
    const auto padded = [size](const std::string& head, const std::string& value, const std::string& tail) {
        std::string text = head;
        text.reserve(size + tail.size());
        while (text.size() + value.size() + 1 + tail.size() < size) {
            text += value + ",";
        }
        text += value + tail;
        return text;
    };
    CScene scene;
    CSceneLoader::AnimationControllers controllers;
    for (const std::string& value : {std::string("0"), std::string("[]")}) {
        SCOPED_TRACE(value);
        directory.writeFile("scene.json", padded("{\"scene_objects\": [], \"padding\": [", value, "]}"));
        log.clear();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(CSceneLoader(&resources).load("scene.json", scene, controllers));
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), secondsAllowed(5.0));
        EXPECT_TRUE(contains(lastError(), "Failed to load scene file scene.json with error the text holds "))
            << lastError();
        EXPECT_TRUE(contains(lastError(), " JSON values in 67108799 bytes, more than one per 4 bytes beyond the first "
                                          "100000 or than the load budget of 1024 MB holds"))
            << lastError();
    }
    directory.writeFile(
        "padded.gltf",
        gltfWith(R"(, "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "extras": {"padding": )" +
                 padded("[", "0", "]") + "}"));
    EXPECT_FALSE(loadModel("padded.gltf"));
    EXPECT_TRUE(contains(lastError(), "The file padded.gltf declares 4096.00 MB of JSON values")) << lastError();
    EXPECT_TRUE(contains(lastError(), kBudgetText)) << lastError();
    EXPECT_LT(seconds, secondsAllowed(5.0));
}

// A scene and what it loads share one budget: the scene's own values count against what its images may take.
TEST_F(HostileBudgetTest, ASceneAndWhatItLoadsShareOneBudget) {
    directory.writeFile("x.png", pngOf(512, 512, 40));
    directory.writeFile("x.mat", "[diffuse]\nfile=x.png\n");
    directory.writeFile("mesh.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    directory.writeFile("scene.json", R"({"scene_objects": [{"mesh": "mesh.obj", "material": "x.mat",
        "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}]})");
    CScene scene;
    CSceneLoader::AnimationControllers controllers;
    CLoadBudget::setDefaultMegabytes(1);
    // 768 KB for the image as RGB and a few KB for the scene's values: past 1 MB only together with the budget's
    // other charge, 300 KB of it spent before.
    CLoadBudget& budget = resources.beginLoad();
    std::string error;
    ASSERT_TRUE(budget.charge("earlier.json", ELoadData::JsonValues, 300 * 1024, error));
    const bool loaded = CSceneLoader(&resources, &budget).load("scene.json", scene, controllers);
    CLoadBudget::setDefaultMegabytes(CLoadBudget::kDefaultMegabytes);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(anErrorContains("The file x.png declares 768 KB of decoded image pixels, which brings its load to "
                                "1.05 MB, past the load budget of 1 MB."))
        << log.dump();

    resources.beginLoad();
    EXPECT_TRUE(CSceneLoader(&resources, &resources.beginLoad()).load("scene.json", scene, controllers)) << log.dump();
}

} // namespace
