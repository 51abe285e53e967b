// Values and files that would make the frame wrong without a word: each must be refused, or kept at its last good
// version, with a message naming the entry or the file.
#include "demo/CCameraController.h"
#include "demo/CModelStage.h"
#include "resource/core/CResourceManager.h"
#include "resource/scene/CSceneLoader.h"
#include "scene/CScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

const char* const kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n";

std::string redPng() {
    std::vector<unsigned char> png;
    EXPECT_EQ(lodepng::encode(png, std::vector<unsigned char>{255, 0, 0}, 1, 1, LCT_RGB, 8), 0u);
    return std::string(png.begin(), png.end());
}

// A model with one textured part, loaded, with the diffuse image it was drawn with.
class HostileModelImageReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory.writeFile("model/paint.png", redPng());
        directory.writeFile("model/paint.mtl", "newmtl paint\nKd 1 1 1\nmap_Kd paint.png\n");
        directory.writeFile("model/paint.obj", std::string("mtllib paint.mtl\nusemtl paint\n") + kTriangleObj);
        std::vector<SModelPartResource> parts;
        ASSERT_TRUE(manager.loadModel("model/paint.obj", parts)) << log.dump();
        ASSERT_EQ(parts.size(), 1u);
        ResourceId normal, specular, glow, alpha, shader;
        ASSERT_TRUE(manager.getMaterial(parts[0].material, diffuse, normal, specular, glow, alpha, shader));
        ASSERT_EQ(diffuseImage().pixels, (std::vector<std::uint8_t>{255, 0, 0}));
        log.clear();
    }

    SImageData diffuseImage() const {
        SImageData image;
        manager.getImage(diffuse, image.pixels, image.width, image.height, image.colorFormat);
        return image;
    }

    ScopedTempDir directory;
    LogCapture log;
    CResourceManager manager;
    ResourceId diffuse = kInvalidResourceId;
};

TEST_F(HostileModelImageReloadTest, AnImageThatNoLongerReadsKeepsTheModelAsItWas) {
    const std::vector<std::pair<const char*, std::function<void(const ScopedTempDir&)>>> breakages = {
        {"random bytes", [](const ScopedTempDir& dir) { dir.writeFile("model/paint.png", "\x13\x37 not an image"); }},
        {"a PNG cut short", [](const ScopedTempDir& dir) { dir.writeFile("model/paint.png", redPng().substr(0, 40)); }},
        {"deleted", [](const ScopedTempDir&) { std::remove("model/paint.png"); }},
    };
    for (const auto& breakage : breakages) {
        SCOPED_TRACE(breakage.first);
        breakage.second(directory);
        manager.reloadFiles({"model/paint.png"});

        EXPECT_EQ(diffuseImage().pixels, (std::vector<std::uint8_t>{255, 0, 0}));
        EXPECT_TRUE(log.contains("Warning", "CResourceManager::reloadFiles",
                                 "Failed to reload model/paint.obj, keeping the previous version."))
            << log.dump();
        EXPECT_FALSE(log.containsMessage("Reloaded model/paint.obj.")) << log.dump();
        log.clear();
    }

    // The next good save takes effect.
    std::vector<unsigned char> green;
    ASSERT_EQ(lodepng::encode(green, std::vector<unsigned char>{0, 255, 0}, 1, 1, LCT_RGB, 8), 0u);
    directory.writeFile("model/paint.png", std::string(green.begin(), green.end()));
    manager.reloadFiles({"model/paint.png"});
    EXPECT_EQ(diffuseImage().pixels, (std::vector<std::uint8_t>{0, 255, 0}));
    EXPECT_TRUE(log.contains("Info", "CResourceManager::reloadFiles", "Reloaded model/paint.obj.")) << log.dump();
}

// --- Scene values ---------------------------------------------------------------------------------------------

// "function|message" of the first Error line, or empty.
std::string firstError(const LogCapture& log) {
    for (const auto& entry : log.entries()) {
        if (entry.level == "Error") {
            return entry.function + "|" + entry.message;
        }
    }
    return "";
}

class HostileSceneValuesTest : public ::testing::Test {
protected:
    HostileSceneValuesTest() {
        // A triangle whose farthest corner is 1 from its origin.
        directory.writeFile("mesh/triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        directory.writeFile("mesh/far.obj", "v 0 0 0\nv 1e38 0 0\nv 0 1 0\nf 1 2 3\n");
        directory.writeFile("model/far.obj", "v 0 0 0\nv 0 1e38 0\nv 1 0 0\nf 1 2 3\n");
        directory.writeFile("model/unit.obj", "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n");
        directory.writeFile("material/plain.ini", "");
    }

    struct SCase {
        std::string json;
        // The Error that refuses it, or empty for a scene that loads.
        std::string refusal;
    };

    void expectEach(const std::vector<SCase>& cases) {
        for (const SCase& entry : cases) {
            SCOPED_TRACE(entry.json);
            directory.writeFile("scene.json", entry.json);
            CResourceManager resources;
            CScene scene;
            CSceneLoader::AnimationControllers controllers;
            log.clear();
            EXPECT_EQ(CSceneLoader(&resources).load("scene.json", scene, controllers), entry.refusal.empty())
                << log.dump();
            EXPECT_EQ(firstError(log), entry.refusal) << log.dump();
        }
    }

    ScopedTempDir directory;
    LogCapture log;
};

std::string sun(const std::string& direction, const std::string& color, const std::string& intensity) {
    return R"({"directional_lights": [{"direction": [0, -1, 0], "color": [1, 1, 1], "intensity": 1},
        {"direction": )" +
           direction + R"(, "color": )" + color + R"(, "intensity": )" + intensity + "}]}";
}

TEST_F(HostileSceneValuesTest, DirectionalLightsThatCannotBeDrawnAreRefusedLikePointLights) {
    const std::string refused =
        "CSceneLoader::loadDirectionalLight|Directional light directional_lights[1] is refused: ";
    const std::string direction = refused + "its direction is zero, not finite or too short or too long to normalise.";
    expectEach({
        {sun("[0, 0, 0]", "[1, 1, 1]", "1"), direction},
        {sun("[1e39, -1, 0]", "[1, 1, 1]", "1"), direction},
        {sun("[1e-30, 0, 0]", "[1, 1, 1]", "1"), direction},
        {sun("[0, -1e30, 0]", "[1, 1, 1]", "1"), direction},
        {sun("[0, -1, 0]", "[1, -1, 1]", "1"), refused + "its colour is negative or not finite."},
        {sun("[0, -1, 0]", "[1, 1, 1]", "1e39"), refused + "its intensity is negative or not finite."},
        {sun("[0, -1, 0]", "[1, 1, 1]", "-1"), refused + "its intensity is negative or not finite."},
        {sun("[0, -1, 0]", "[1, 1, 1]", "1e38"),
         refused + "its intensity is above 65504, more than the light buffer holds."},
        {sun("[0, -1, 0]", "[1, 1, 1]", "65505"),
         refused + "its intensity is above 65504, more than the light buffer holds."},
        // Switched off, very bright or pointing anywhere: drawn.
        {sun("[0, -1, 0]", "[0, 0, 0]", "0"), ""},
        {sun("[0, -1, 0]", "[1, 1, 1]", "65504"), ""},
        {sun("[0.001, -0.002, 0]", "[1, 1, 1]", "1"), ""},
    });
}

std::string object(const std::string& mesh, const std::string& position, const std::string& rotation,
                   const std::string& scale) {
    return R"({"scene_objects": [{"mesh": "mesh/triangle.obj", "material": "material/plain.ini",
        "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
        {"mesh": ")" +
           mesh + R"(", "material": "material/plain.ini", "position": )" + position + R"(, "rotation": )" + rotation +
           R"(, "scale": )" + scale + "}]}";
}

std::string moving(const std::string& position, const std::string& direction,
                   const std::string& rotationRate = "[0, 1, 0]") {
    std::string json = object("mesh/triangle.obj", position, "[0, 0, 0]", "[1, 1, 1]");
    json.insert(json.size() - 3, R"(, "animations": [{"type": "rotation", "rotation": )" + rotationRate + R"(},
        {"type": "movement", "direction": )" +
                                     direction + "}]");
    return json;
}

std::string model(const std::string& file, const std::string& position, const std::string& scale) {
    return R"({"models": [{"file": ")" + file + R"(", "position": )" + position +
           R"(, "rotation": [0, 0, 0], "scale": )" + scale + "}]}";
}

// One object far away, or one huge one, would stretch the sun's shadow cascades until no shadow is left.
TEST_F(HostileSceneValuesTest, ObjectsAndModelsBeyondTheSceneBoundAreRefusedWithTheirEntryNamed) {
    const std::string refused =
        "CSceneLoader::loadSceneObject|Scene object scene_objects[1] (mesh mesh/triangle.obj) is refused: ";
    const std::string zero = "[0, 0, 0]";
    const std::string one = "[1, 1, 1]";
    expectEach({
        {object("mesh/triangle.obj", "[1e20, 0, 0]", zero, one),
         refused + "its bounds reach 1e+20 units from the origin, beyond the limit of 100000."},
        {object("mesh/triangle.obj", zero, zero, "[1, 1e20, 1]"),
         refused + "its bounds reach 1e+20 units from the origin, beyond the limit of 100000."},
        {object("mesh/triangle.obj", "[0, 0, 99999.5]", zero, one),
         refused + "its bounds reach 100000 units from the origin, beyond the limit of 100000."},
        {object("mesh/triangle.obj", zero, "[0, 1e39, 0]", one),
         refused + "its position, rotation, scale or movement is not finite."},
        {object("mesh/triangle.obj", zero, zero, "[1, 1, -1e39]"),
         refused + "its position, rotation, scale or movement is not finite."},
        {object("mesh/far.obj", zero, zero, one),
         "CSceneLoader::loadSceneObject|Scene object scene_objects[1] (mesh mesh/far.obj) is refused: its bounds "
         "reach 1e+38 units from the origin, beyond the limit of 100000."},
        {model("model/far.obj", zero, one),
         "CSceneLoader::loadModel|Model models[0] (file model/far.obj) is refused: its bounds reach 1e+38 units from "
         "the origin, beyond the limit of 100000."},
        {model("model/unit.obj", zero, "[3e5, 3e5, 3e5]"),
         "CSceneLoader::loadModel|Model models[0] (file model/unit.obj) is refused: its bounds reach 300000 units "
         "from the origin, beyond the limit of 100000."},
        // A movement animation carries the object out along its vector.
        {moving("[0, 0, 0]", "[1e20, 0, 0]"),
         refused + "its bounds reach 1e+20 units from the origin, beyond the limit of 100000."},
        {moving("[0, 0, 50000]", "[0, 0, 50000]"),
         refused + "its bounds reach 100001 units from the origin, beyond the limit of 100000."},
        {moving("[0, 0, 0]", "[1e39, 0, 0]"), refused + "its position, rotation, scale or movement is not finite."},
        {moving("[0, 0, 0]", "[0, 0, 0]", "[0, -1e39, 0]"),
         refused + "its position, rotation, scale or movement is not finite."},
        {moving("[0, 0, 0]", "[0, 0, 90000]"), ""},
        // At the bound, and a huge mesh scaled down to it: drawn.
        {object("mesh/triangle.obj", "[0, 0, 99999]", zero, "[1, -1, 1]"), ""},
        {object("mesh/far.obj", zero, zero, "[1e-34, 1e-34, 1e-34]"), ""},
    });
}

// Fitted to the stage, a model whose span overflows float would be scaled by 0 and draw nothing.
TEST_F(HostileSceneValuesTest, AModelTooLargeToFitToTheStageIsRefused) {
    directory.writeFile("model/huge.obj", "v 0 0 0\nv 0 1e17 0\nv 1 0 0\nf 1 2 3\n");
    for (const char* file : {"model/far.obj", "model/huge.obj"}) {
        SCOPED_TRACE(file);
        CResourceManager resources;
        CScene scene;
        log.clear();
        const bool fitted = CModelStage().build(file, 0.8f, resources, scene);
        EXPECT_EQ(fitted, std::string(file) == "model/huge.obj") << log.dump();
        EXPECT_EQ(firstError(log), fitted ? ""
                                          : "CModelStage::build|The model file model/far.obj spans 1e+38 units, more "
                                            "than the 1e+18 units a model can span to be fitted to the stage.")
            << log.dump();
    }
}

// --- Mesh numbers ---------------------------------------------------------------------------------------------

TEST(HostileMeshNumbersTest, NumbersBeyondTheirRangeAreWarnedOfOrRefused) {
    const char* const square = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n";
    const struct {
        const char* file;
        std::string text;
        // Level and message of the line that reports it.
        const char* level;
        const char* message;
    } cases[] = {
        {"mesh/huge.oni", std::string("v 1e999 0 0\n") + square + "f 1/1/1 2/1/1 3/1/1\nf 2/1/1 3/1/1 4/1/1\n",
         "Warning", "Dropped 1 triangles with non-finite values from mesh file mesh/huge.oni."},
        {"mesh/huge.obj", std::string("v 1e999 0 0\n") + square + "f 1 2 3\nf 2 3 4\n", "Warning",
         "Dropped 1 triangles with non-finite values from mesh file mesh/huge.obj."},
        // tinyobjloader's atoi wraps these round to -1 and 2: the last vertex and the second.
        {"mesh/index.obj", std::string(square) + "f 1 2 3\nf 1 2 99999999999999999999\n", "Error",
         "The mesh file mesh/index.obj has a face index out of range."},
        {"mesh/wrapped.obj", std::string(square) + "f 1 2 4294967298\n", "Error",
         "The mesh file mesh/wrapped.obj has a face index out of range."},
        {"mesh/texture.obj", std::string(square) + "f 1/1 2/1 3/99999999999999999999\n", "Error",
         "The mesh file mesh/texture.obj has a face index out of range."},
        {"mesh/index.oni", std::string(square) + "f 1/1/1 2/1/1 99999999999999999999/1/1\n", "Error",
         "The mesh file mesh/index.oni has an invalid face in line 7."},
    };
    ScopedTempDir directory;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file);
        directory.writeFile(entry.file, entry.text);
        LogCapture log;
        CResourceManager resources;
        const ResourceId mesh = resources.loadMesh(entry.file);
        EXPECT_EQ(mesh != kInvalidResourceId, std::string(entry.level) == "Warning") << log.dump();
        EXPECT_TRUE(log.containsMessage(entry.message)) << log.dump();
        SMeshData data;
        if (resources.getMesh(mesh, data.positions, data.indices, data.normals, data.texCoords, data.primitiveType)) {
            for (const float value : data.positions) {
                EXPECT_TRUE(std::isfinite(value));
            }
            EXPECT_FALSE(data.positions.empty());
        }
    }
}

TEST(HostileMeshNumbersTest, AModelFaceIndexBeyondIntIsRefused) {
    ScopedTempDir directory;
    directory.writeFile("model/index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999\n");
    LogCapture log;
    CResourceManager resources;
    std::vector<SModelPartResource> parts;
    EXPECT_FALSE(resources.loadModel("model/index.obj", parts));
    EXPECT_TRUE(log.contains("Error", "CResourceManager::loadModel",
                             "The model file model/index.obj has a face index out of range."))
        << log.dump();
}

// --- Camera sequences -----------------------------------------------------------------------------------------

std::string keyPoint(const char* timestamp) {
    return std::string(R"({"timestamp": )") + timestamp + R"(, "position": [0, 0, 0], "orientation": [0, 0, 1]})";
}

// Playback walks the timestamps up, so one that goes back in time would end the recording after one frame.
TEST(HostileCameraSequenceTest, TimestampsThatDoNotAscendAreRefusedNamingTheFileAndTheElement) {
    const struct {
        std::vector<const char*> timestamps;
        const char* refusal;
    } cases[] = {
        {{"0", "5", "3", "8"},
         "The camera sequence cam.json is refused: the timestamp 3 of element #2 is earlier than the 5 before it; "
         "timestamps must ascend."},
        {{"10", "0"},
         "The camera sequence cam.json is refused: the timestamp 0 of element #1 is earlier than the 10 before it; "
         "timestamps must ascend."},
        {{"0", "1e39"}, "The camera sequence cam.json is refused: the timestamp of element #1 is not a finite number."},
        // A cut (two points at one time) and a single point play.
        {{"0", "2", "2", "4"}, nullptr},
        {{"3"}, nullptr},
    };
    ScopedTempDir directory;
    for (const auto& entry : cases) {
        std::string json = R"({"positions": [)";
        for (const char* timestamp : entry.timestamps) {
            json += (json.back() == '[' ? "" : ", ") + keyPoint(timestamp);
        }
        SCOPED_TRACE(json);
        directory.writeFile("cam.json", json + "]}");
        LogCapture log;
        CCameraController controller;
        EXPECT_EQ(controller.loadSequence("cam.json"), entry.refusal == nullptr) << log.dump();
        EXPECT_EQ(controller.isPlaying(), entry.refusal == nullptr);
        if (entry.refusal != nullptr) {
            EXPECT_EQ(firstError(log), std::string("CCameraController::loadSequence|") + entry.refusal) << log.dump();
        } else {
            EXPECT_EQ(firstError(log), "") << log.dump();
        }
    }
}

} // namespace
