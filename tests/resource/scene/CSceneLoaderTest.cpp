/*
 * Tests loading of JSON scene files from disk through a real resource manager into a scene and a
 * controller list. The fixture writes a small mesh and material, loadScene() writes the JSON and
 * loads it, and the results are read back through scene queries and the captured log. Many
 * expectations fix the order of work: parameters are read before resources are loaded, an object
 * is added before its animations, and the first failure ends the load without undoing what was
 * already added. A separate group covers the static listing of material files, which logs nothing.
 */
#include "resource/scene/CSceneLoader.h"

#include "camera/StaticCamera.h"
#include "resource/core/CResourceManager.h"
#include "scene/CScene.h"
#include "scene/animation/CMovementController.h"
#include "scene/animation/CRotationController.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One triangle with three positions and one shared normal; the empty field in "1//1" means that
// there are no texture coordinates.
const char* const kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n";

// Counts notices about meshes whatever their event, so a test can tell whether a mesh was loaded
// at all and whether two objects share one.
class MeshCounter : public IResourceListener {
public:
    void onAttach(IResourceManager*) override {}
    void onDetach(IResourceManager*) override {}
    bool notify(const SResourceNotice& notice) override {
        if (notice.type == EResourceType::Mesh) {
            ++meshes;
        }
        return true;
    }
    int meshes = 0;
};

// Every test gets its own directory, manager, scene and controllers, so resource ids and counts
// start afresh.
class CSceneLoaderTest : public ::testing::Test {
protected:
    CSceneLoaderTest() {
        // The scenes below refer to these two files by the same relative paths, so renaming one
        // here breaks every scene that names it.
        directory.writeFile("mesh/triangle.obj", kTriangleObj);
        directory.writeFile("material/plain.mat", "[other]\nfile=unused.png\n");
        resourceManager.addResourceListener(&meshCounter);
    }
    // The body of the destructor runs before the members are destroyed, so the manager and the
    // counter both still exist when the listener is taken off.
    ~CSceneLoaderTest() override { resourceManager.removeResourceListener(&meshCounter); }

    // Overwrites the same scene.json on each call, but does not reset the scene or the
    // controllers. A test that counts results after several loads has to start from a new CScene,
    // as the point light test does.
    bool loadScene(const std::string& json) {
        directory.writeFile("scene.json", json);
        return loader.load("scene.json", scene, controllers);
    }

    // These three differ just in the query method they hand to countOf, which does the walking.
    std::int64_t sceneObjectCount() const { return countOf(&ISceneQuery::getNextSceneObject); }
    std::int64_t pointLightCount() const { return countOf(&ISceneQuery::getNextPointLight); }
    std::int64_t directionalLightCount() const { return countOf(&ISceneQuery::getNextDirectionalLight); }

    // "function|message" of the last `count` Error lines, oldest first.
    std::vector<std::string> lastErrors(std::size_t count) const {
        std::vector<std::string> errors;
        for (const testing_support::LogEntry& entry : log.entries()) {
            if (entry.level == "Error") {
                errors.push_back(entry.function + "|" + entry.message);
            }
        }
        // With five errors and a count of 3 the first two are dropped. With fewer errors than
        // asked for, all are returned, so a comparison also notices that lines are missing.
        if (errors.size() > count) {
            errors.erase(errors.begin(), errors.end() - static_cast<std::ptrdiff_t>(count));
        }
        return errors;
    }

    testing_support::ScopedTempDir directory;
    testing_support::LogCapture log;
    // Declared before the manager that holds its address, so it is destroyed after it.
    MeshCounter meshCounter;
    CResourceManager resourceManager;
    // Takes the address of the manager, which therefore has to be declared above it.
    CSceneLoader loader{&resourceManager};
    CScene scene;
    CSceneLoader::AnimationControllers controllers;

private:
    // Takes a pointer to a member function so that one loop serves objects, point lights and
    // directional lights. Each call creates a new query, so counting starts at the beginning and
    // repeated calls do not disturb each other.
    std::int64_t countOf(std::int64_t (ISceneQuery::*next)()) const {
        const std::unique_ptr<ISceneQuery> query = scene.createQuery(camera);
        std::int64_t count = 0;
        // The query answers -1 once it has nothing more to give, and that last answer is not
        // counted.
        while (((*query).*next)() != -1) {
            ++count;
        }
        return count;
    }

    StaticCamera camera{glm::mat4(1.0f), glm::mat4(1.0f), glm::vec3(0.0f)};
};

// The closing brace must stay the last character: several tests cut it off with substr to append
// an "animations" member and then close the object themselves.
const std::string kSceneObject = R"({"mesh": "mesh/triangle.obj", "material": "material/plain.mat",
    "position": [1, 2, 3], "rotation": [0, 0.5, 0], "scale": [2, 2, 2]})";

} // namespace

TEST_F(CSceneLoaderTest, EmptyObjectGivesAnEmptySceneWithFourInfoLines) {
    // The comments around and inside the root object also check that the parser accepts them.
    ASSERT_TRUE(loadScene("// nothing but comments\n{ /* and an empty root */ }")) << log.dump();
    EXPECT_TRUE(log.contains("Info", "CSceneLoader::loadSceneObjects",
                             "Missing or empty 'scene_objects' node. No scene objects are loaded."));
    EXPECT_TRUE(log.contains("Info", "CSceneLoader::loadPointLights",
                             "Missing or empty 'point_lights' node. No point lights are loaded."));
    EXPECT_TRUE(log.contains("Info", "CSceneLoader::loadDirectionalLights",
                             "Missing or empty 'directional_lights' node. No directional lights are loaded."));
    EXPECT_TRUE(log.contains("Info", "CSceneLoader::loadAmbientLight",
                             "Missing or empty 'ambient_light' node. No ambient light is loaded."));
    // Exactly the four lines above, so the equally absent "models" section is passed over without
    // a line.
    EXPECT_EQ(4u, log.entries().size()) << log.dump();
    EXPECT_EQ(0, sceneObjectCount() + pointLightCount() + directionalLightCount());
    // Both start at 1, so the zeros expected below must have been written by getAmbientLight.
    glm::vec3 color(1.0f);
    float intensity = 1.0f;
    scene.getAmbientLight(color, intensity);
    EXPECT_EQ(glm::vec3(0.0f), color);
    EXPECT_FLOAT_EQ(0.0f, intensity);
    EXPECT_TRUE(controllers.empty());
}

TEST_F(CSceneLoaderTest, FullSceneFillsSceneAndControllers) {
    // The entries vary on purpose: the first object has no animations and the second has two, an
    // unknown "extra" member is present, and casts_shadow is left out once, given as true once and
    // given as the number 1 once.
    ASSERT_TRUE(loadScene(R"({
        "scene_objects": [)" +
                          kSceneObject + R"(,
            {"mesh": "mesh/triangle.obj", "material": "material/plain.mat", "position": [0, 0, 0],
             "rotation": [0, 0, 0], "scale": [1, 1, 1], "extra": "ignored",
             "animations": [{"type": "rotation", "rotation": [0, 1, 0]},
                            {"type": "movement", "direction": [0, 0, 3]}]}],
        "point_lights": [
            {"position": [1, 1, 1], "color": [1, 0.5, 0], "radius": 5, "intensity": 2,
             "animations": [{"type": "movement", "direction": [1, 0, 0]}]},
            {"position": [0, 0, 0], "color": [1, 1, 1], "radius": 1.5, "intensity": 1, "casts_shadow": true,
             "animations": []}],
        "directional_lights": [{"direction": [0, -2, 0], "color": [1, 1, 1], "intensity": 0.5,
                                "casts_shadow": 1}],
        "ambient_light": {"color": [0.1, 0.2, 0.3], "intensity": 0.25}
    })"))
        << log.dump();

    ASSERT_EQ(2, sceneObjectCount());
    // Starting from -1 lets the check below show that a real mesh id was filled in.
    ResourceId meshes[2] = {-1, -1};
    ResourceId materials[2] = {-1, -1};
    glm::vec3 position, rotation, scale;
    ASSERT_TRUE(scene.getSceneObject(0, meshes[0], materials[0], position, rotation, scale));
    EXPECT_EQ(glm::vec3(1.0f, 2.0f, 3.0f), position);
    EXPECT_EQ(glm::vec3(0.0f, 0.5f, 0.0f), rotation);
    EXPECT_EQ(glm::vec3(2.0f), scale);
    ASSERT_TRUE(scene.getSceneObject(1, meshes[1], materials[1], position, rotation, scale));
    EXPECT_NE(-1, meshes[0]);
    // Both objects name the same files, so they get the same ids, and the counter below confirms
    // that the mesh was announced once rather than twice.
    EXPECT_EQ(meshes[0], meshes[1]);
    EXPECT_EQ(materials[0], materials[1]);
    EXPECT_EQ(1, meshCounter.meshes);

    ASSERT_EQ(2, pointLightCount());
    float radius = 0.0f;
    float intensity = 0.0f;
    // Starts as true so that the false expected for the first light, which leaves out
    // casts_shadow, cannot be a leftover initial value.
    bool castsShadow = true;
    glm::vec3 color;
    ASSERT_TRUE(scene.getPointLight(0, position, radius, color, intensity, castsShadow));
    EXPECT_FLOAT_EQ(5.0f, radius);
    EXPECT_EQ(glm::vec3(1.0f, 0.5f, 0.0f), color);
    EXPECT_FALSE(castsShadow);
    ASSERT_TRUE(scene.getPointLight(1, position, radius, color, intensity, castsShadow));
    EXPECT_TRUE(castsShadow);

    ASSERT_EQ(1, directionalLightCount());
    glm::vec3 direction;
    ASSERT_TRUE(scene.getDirectionalLight(0, direction, color, intensity, castsShadow));
    // The length of 2 is kept: the loader stores the direction as written and does not normalise
    // it.
    EXPECT_EQ(glm::vec3(0.0f, -2.0f, 0.0f), direction);
    // The file says 1 here, so a number is accepted as a flag, whereas the text "yes" is refused
    // in the failure cases further down.
    EXPECT_TRUE(castsShadow);
    ASSERT_TRUE(scene.getAmbientLight(color, intensity));
    EXPECT_EQ(glm::vec3(0.1f, 0.2f, 0.3f), color);
    EXPECT_FLOAT_EQ(0.25f, intensity);

    // The order follows the file: rotation and movement of the second object, then the movement of
    // the first point light.
    ASSERT_EQ(3u, controllers.size());
    EXPECT_NE(nullptr, dynamic_cast<CRotationController*>(controllers[0].get()));
    EXPECT_NE(nullptr, dynamic_cast<CMovementController*>(controllers[1].get()));
    // The point light's controller targets the light, not the object that shares its index.
    controllers[2]->update(0.5f);
    ASSERT_TRUE(scene.getPointLight(0, position, radius, color, intensity, castsShadow));
    // The light starts at x = 1 and moves along [1, 0, 0] for 0.5, which gives 1.5.
    EXPECT_EQ(glm::vec3(1.5f, 1.0f, 1.0f), position);
    ASSERT_TRUE(scene.getSceneObject(0, meshes[0], materials[0], position, rotation, scale));
    EXPECT_EQ(glm::vec3(1.0f, 2.0f, 3.0f), position);
    // Objects and the second light have no animations: one Info line each.
    int noAnimationLines = 0;
    for (const testing_support::LogEntry& entry : log.entries()) {
        noAnimationLines +=
            entry.message == "Missing or empty 'animations' node. No animation controllers where loaded.";
    }
    // One line comes from a missing node and one from an empty array, which are reported alike.
    // The directional light has no animations either, but adds no such line.
    EXPECT_EQ(2, noAnimationLines);
}

// One row of the failure table; the name is shown in the trace when the row fails.
struct SFailureCase {
    std::string name;
    std::string json;
    std::vector<std::string> errors; // the last Error lines, "function|message"
};

// The log file prints the source file beside the function name, so the lines the animation loader and the data file
// reader write for the scene loader must name CSceneLoader.cpp.
TEST_F(CSceneLoaderTest, EveryLineNamesTheFileOfTheClassInItsFunctionName) {
    // The scene object without its closing brace, ready for an "animations" member.
    const std::string object = kSceneObject.substr(0, kSceneObject.size() - 1);
    // One entry plus the eleven added by the loop makes twelve, so ten get their own line and the
    // summary reports the other 2.
    std::string manyWithoutAnimations = kSceneObject;
    for (int i = 0; i < 11; ++i) {
        manyWithoutAnimations += "," + kSceneObject;
    }
    // The four loads reach different writers of log lines: a parse error, the entries without
    // animations with their summary, a node of the wrong type, and a movement without its
    // parameter.
    EXPECT_FALSE(loadScene("{"));
    EXPECT_TRUE(loadScene("{\"scene_objects\": [" + manyWithoutAnimations + "]}"));
    EXPECT_FALSE(loadScene(R"({"scene_objects": [)" + object + R"(, "animations": {"a": 1}}]})"));
    EXPECT_FALSE(loadScene(R"({"scene_objects": [)" + object + R"(, "animations": [{"type": "movement"}]}]})"));

    std::set<std::string> functions;
    for (const testing_support::LogEntry& entry : log.entries()) {
        // Names without a scope, such as "deserialize", belong to no class, so there is no file
        // name to derive from them.
        const std::size_t scope = entry.function.find("::");
        if (scope != std::string::npos) {
            // For "CSceneLoader::load" the part before the scope gives "CSceneLoader.cpp".
            EXPECT_EQ(entry.file, entry.function.substr(0, scope) + ".cpp") << entry.function << ": " << entry.message;
            functions.insert(entry.function);
        }
    }
    // Without these checks the loop would also pass if no line with a class name had been logged.
    EXPECT_EQ(functions.count("CSceneLoader::load"), 1u);
    EXPECT_EQ(functions.count("CSceneLoader::loadAnimationControllers"), 1u);
    EXPECT_TRUE(log.contains("Error", "CSceneLoader::load", "Failed to load 'direction' parameter.")) << log.dump();
    EXPECT_TRUE(log.contains("Info", "CSceneLoader::load",
                             "2 more entries have no 'animations' node; their lines are left out."));
}

// A scene of a million objects must not write a million lines: past ten, one line says how many were left out.
TEST_F(CSceneLoaderTest, InfoLinesAboutEntriesWithoutAnimationsAreSummarisedPastTen) {
    const std::string object = R"({"mesh": "mesh/triangle.obj", "material": "material/plain.mat",
                                   "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]})";
    std::string objects = object;
    // Starts at 1 because the string already holds the first object, which makes 1000 in total.
    for (int i = 1; i < 1000; ++i) {
        objects += "," + object;
    }
    ASSERT_TRUE(loadScene("{\"scene_objects\": [" + objects + "]}")) << log.dump();
    EXPECT_EQ(sceneObjectCount(), 1000);
    std::size_t infoLines = 0;
    for (const testing_support::LogEntry& entry : log.entries()) {
        infoLines += entry.level == "Info";
    }
    // The 3 are the point, directional and ambient light sections missing from this file. The
    // summary then accounts for 1000 - 10 = 990 entries.
    EXPECT_EQ(infoLines, 10u + 3u + 1u) << "ten objects, the three empty sections and the summary";
    EXPECT_TRUE(log.contains("Info", "CSceneLoader::load",
                             "990 more entries have no 'animations' node; their lines are left out."))
        << log.dump();
}

// Errors are logged from the inside out: first the value that could not be read, then the
// parameter or entry it belongs to, and last the section of the scene file. Each row lists that
// chain in this order.
TEST_F(CSceneLoaderTest, FailuresLogTheirChainAndReturnFalse) {
    const std::string sceneObjects = "CSceneLoader::load|Error while loading scene objects from scene file scene.json.";
    const std::string pointLights = "CSceneLoader::load|Error while loading point lights from scene file scene.json.";
    const std::string directionalLights =
        "CSceneLoader::load|Error while loading directional lights from scene file scene.json.";
    const std::string ambientLight = "CSceneLoader::load|Error while loading ambient light from scene file scene.json.";
    // Reading a member from a node that is not an object fails at the first parameter asked for,
    // which is 'mesh' for a scene object and 'color' for the ambient light.
    const std::string notObject = "CSceneLoader::load|Node data type is not object.";
    // The row with a bad position names "m" as mesh and material, though no such files exist. Its
    // errors still end with the position, because the parameters are read before any file is
    // opened.
    const std::vector<SFailureCase> cases = {
        {"scene objects as object",
         R"({"scene_objects": {"a": 1}})",
         {"CSceneLoader::loadSceneObjects|The node 'scene_objects' must be array type.", sceneObjects}},
        {"scene objects as number",
         R"({"scene_objects": 3})",
         {"CSceneLoader::loadSceneObjects|The node 'scene_objects' must be array type.", sceneObjects}},
        {"scene object without scale",
         R"({"scene_objects": [{"mesh": "mesh/triangle.obj", "material": "material/plain.mat",
             "position": [0, 0, 0], "rotation": [0, 0, 0]}]})",
         {"deserialize|Node is empty.", "CSceneLoader::load|Failed to load 'scale' parameter.", sceneObjects}},
        {"scene object with a bad position element",
         R"({"scene_objects": [{"mesh": "m", "material": "m", "position": [0, "x", 0]}]})",
         {"deserialize|Node data type is not numeric.", "deserialize|Node data at index 1 is invalid.",
          "CSceneLoader::load|Failed to load 'position' parameter.", sceneObjects}},
        {"number as scene object",
         R"({"scene_objects": [7]})",
         {notObject, "CSceneLoader::load|Failed to load 'mesh' parameter.", sceneObjects}},
        {"animations as object",
         R"({"scene_objects": [)" + kSceneObject.substr(0, kSceneObject.size() - 1) + R"(, "animations": {"a": 1}}]})",
         {"CSceneLoader::loadAnimationControllers|The node 'animations' must be array type.",
          "CSceneLoader::loadSceneObject|Failed to load animation controller.", sceneObjects}},
        {"movement without direction",
         R"({"point_lights": [{"position": [0, 0, 0], "color": [1, 1, 1], "radius": 1, "intensity": 1,
             "animations": [{"type": "movement", "rotation": [1, 0, 0]}]}]})",
         {"deserialize|Node is empty.", "CSceneLoader::load|Failed to load 'direction' parameter.",
          "CSceneLoader::loadPointLight|Failed to load animation controller.", pointLights}},
        {"point lights as string",
         R"({"point_lights": "lamp"})",
         {"CSceneLoader::loadPointLights|The node 'point_lights' must be array type.", pointLights}},
        {"point light radius as text",
         R"({"point_lights": [{"position": [0, 0, 0], "color": [1, 1, 1], "radius": "far"}]})",
         {"deserialize|Node data type is not numeric.", "CSceneLoader::load|Failed to load 'radius' parameter.",
          pointLights}},
        {"point light shadow flag as text",
         R"({"point_lights": [{"position": [0, 0, 0], "color": [1, 1, 1], "radius": 1, "intensity": 1,
             "casts_shadow": "yes"}]})",
         {"deserialize|Node data type is not boolean.", "CSceneLoader::load|Failed to load 'casts_shadow' parameter.",
          pointLights}},
        {"directional lights as object",
         R"({"directional_lights": {"sun": {}}})",
         {"CSceneLoader::loadDirectionalLights|The node 'directional_lights' must be array type.", directionalLights}},
        {"directional light without intensity",
         R"({"directional_lights": [{"direction": [0, -1, 0], "color": [1, 1, 1]}]})",
         {"deserialize|Node is empty.", "CSceneLoader::load|Failed to load 'intensity' parameter.", directionalLights}},
        {"array as ambient light",
         R"({"ambient_light": [1, 2, 3]})",
         {notObject, "CSceneLoader::load|Failed to load 'color' parameter.", ambientLight}},
        {"ambient light without intensity",
         R"({"ambient_light": {"color": [1, 1, 1]}})",
         {"deserialize|Node is empty.", "CSceneLoader::load|Failed to load 'intensity' parameter.", ambientLight}},
        {"root array", "[1, 2]", {"CSceneLoader::load|The root node of scene file scene.json must be object type."}},
        {"root string",
         "\"scene\"",
         {"CSceneLoader::load|The root node of scene file scene.json must be object type."}},
    };
    for (const SFailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        // A new scene for each row, since a failed load keeps what it had already added.
        CScene freshScene;
        controllers.clear();
        log.clear();
        directory.writeFile("scene.json", failure.json);
        EXPECT_FALSE(loader.load("scene.json", freshScene, controllers));
        // Compares as many trailing errors as the row lists, so a row fixes the end of the chain
        // and leaves earlier lines open.
        EXPECT_EQ(failure.errors, lastErrors(failure.errors.size())) << log.dump();
    }
}

// The scale is the last parameter of an object. Its absence must be noticed before the manager is
// asked for anything, or a broken entry would leave resources behind that no object uses.
TEST_F(CSceneLoaderTest, SceneObjectWithoutScaleLoadsNeitherMeshNorMaterial) {
    EXPECT_FALSE(loadScene(R"({"scene_objects": [{"mesh": "mesh/triangle.obj", "material": "material/plain.mat",
        "position": [0, 0, 0], "rotation": [0, 0, 0]}]})"));
    EXPECT_EQ(0, meshCounter.meshes);
    // Needed just as output arguments; the check is that no material exists under id 0.
    ResourceId ids[6];
    EXPECT_FALSE(resourceManager.getMaterial(0, ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]));
    EXPECT_EQ(0, sceneObjectCount());
}

TEST_F(CSceneLoaderTest, UnreadableFilesFailBeforeAnythingIsLoaded) {
    EXPECT_FALSE(loader.load("missing.json", scene, controllers));
    EXPECT_TRUE(log.contains("Error", "CSceneLoader::load", "Failed to open json file missing.json.")) << log.dump();

    log.clear();
    EXPECT_FALSE(loadScene("{\"scene_objects\": [}"));
    // One entry in total, so a parse error is reported once and no section is looked at
    // afterwards.
    ASSERT_EQ(1u, log.entries().size()) << log.dump();
    // A find result of 0 means that the message starts with this text. It stops before the column
    // number, so the test does not depend on where the parser places the error.
    EXPECT_EQ(0u, log.entries()[0].message.find("Failed to load scene file scene.json with error * Line 1, Column"))
        << log.dump();

    // Far deeper than the parser's nesting limit: a parse error, not an exception or a stack overflow.
    log.clear();
    EXPECT_FALSE(loadScene(std::string(100000, '[') + std::string(100000, ']')));
    ASSERT_EQ(1u, log.entries().size()) << log.dump();
    // The prefix ends before the parser's own words, which may differ for nesting that is too
    // deep.
    EXPECT_EQ(0u, log.entries()[0].message.find("Failed to load scene file scene.json with error ")) << log.dump();
}

// Objects are added before their animations are read, and nothing is rolled back: the object stays
// in the scene and the movement made before the unknown type stays in the list.
TEST_F(CSceneLoaderTest, CapitalisedAnimationTypeFailsAfterTheObjectWasAdded) {
    EXPECT_FALSE(loadScene(R"({"scene_objects": [)" + kSceneObject.substr(0, kSceneObject.size() - 1) +
                           R"(, "animations": [{"type": "movement", "direction": [1, 0, 0]},
                                                {"type": "Rotation", "rotation": [0, 1, 0]}]}]})"));
    // Asking for three errors and expecting two shows that there were exactly two. The unknown
    // type gets no line of its own from the loader.
    EXPECT_EQ((std::vector<std::string>{
                  "CSceneLoader::loadSceneObject|Failed to load animation controller.",
                  "CSceneLoader::load|Error while loading scene objects from scene file scene.json.",
              }),
              lastErrors(3));
    EXPECT_EQ(1, sceneObjectCount());
    ASSERT_EQ(1u, controllers.size());
    EXPECT_NE(nullptr, dynamic_cast<CMovementController*>(controllers[0].get()));
}

TEST_F(CSceneLoaderTest, FailingMeshOrMaterialStopsTheLoadAndKeepsEarlierObjects) {
    // The second object has a complete set of parameters in both cases, so the failure comes from
    // loading the named file.
    const struct {
        std::string secondObject;
        std::string error;
    } cases[] = {
        {R"({"mesh": "mesh/missing.obj", "material": "material/plain.mat", "position": [0, 0, 0],
             "rotation": [0, 0, 0], "scale": [1, 1, 1]})",
         "CSceneLoader::loadSceneObject|Failed to load mesh file mesh/missing.obj."},
        {R"({"mesh": "mesh/triangle.obj", "material": "material/missing.mat", "position": [0, 0, 0],
             "rotation": [0, 0, 0], "scale": [1, 1, 1]})",
         "CSceneLoader::loadSceneObject|Failed to load material file material/missing.mat."},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.error);
        CScene freshScene;
        log.clear();
        // The faulty object stands between a good one and a point light, which shows both what is
        // kept and what is no longer reached.
        directory.writeFile("scene.json", R"({"scene_objects": [)" + kSceneObject + "," + failure.secondObject +
                                              R"(], "point_lights": [{"position": [0, 0, 0], "color": [1, 1, 1],
                                              "radius": 1, "intensity": 1}]})");
        EXPECT_FALSE(loader.load("scene.json", freshScene, controllers));
        EXPECT_EQ((std::vector<std::string>{
                      failure.error,
                      "CSceneLoader::load|Error while loading scene objects from scene file scene.json.",
                  }),
                  lastErrors(2))
            << log.dump();
        ResourceId mesh = -1;
        ResourceId material = -1;
        glm::vec3 position, rotation, scale;
        EXPECT_TRUE(freshScene.getSceneObject(0, mesh, material, position, rotation, scale));
        // An object is added after both of its resources have loaded, so the faulty one has no
        // place in the scene.
        EXPECT_FALSE(freshScene.getSceneObject(1, mesh, material, position, rotation, scale));
        float radius = 0.0f;
        float intensity = 0.0f;
        bool castsShadow = false;
        glm::vec3 color;
        // Point lights come after the scene objects, so the failed section keeps the valid light
        // from being loaded.
        EXPECT_FALSE(freshScene.getPointLight(0, position, radius, color, intensity, castsShadow));
    }
}

// Uses no fixture, because materialFiles is static and needs neither a loader nor a manager.
TEST(CSceneLoaderMaterialFilesTest, ListsTheMaterialsOfTheSceneObjectsAndLogsNothing) {
    testing_support::ScopedTempDir directory;
    testing_support::LogCapture log;
    struct Case {
        const char* name;
        const char* json; // null: no file
        std::vector<std::string> expected;
    };
    // Unusable input gives an empty list rather than an error: a wrong type, broken JSON and a
    // missing file are all treated alike.
    const Case cases[] = {
        {"objects in file order, entries without a material string skipped",
         R"({"scene_objects": [{"material": "a.ini"}, {"mesh": "m.obj"}, 7, {"material": 3}, {"material": "b.ini"}]})",
         {"a.ini", "b.ini"}},
        {"no scene objects", R"({"point_lights": []})", {}},
        {"scene objects not an array", R"({"scene_objects": {"material": "a.ini"}})", {}},
        {"root not an object", R"([{"material": "a.ini"}])", {}},
        {"broken JSON", R"({"scene_objects": [)", {}},
        {"missing file", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing file has a name of its own, because scene.json is still there from the
        // earlier cases.
        const std::string file = directory.path() + "/" + std::string(c.json ? "scene.json" : "missing.json");
        if (c.json != nullptr) {
            directory.writeFile("scene.json", c.json);
        }
        EXPECT_EQ(CSceneLoader::materialFiles(file), c.expected);
    }
    // Checked after the loop, so it covers every case, including the broken and the missing file.
    EXPECT_TRUE(log.entries().empty()) << log.dump();
}

TEST_F(CSceneLoaderTest, ModelEntryPlacesEveryPartAsOneWithItsAnimations) {
    // Two materials, used by one face each, split the model into two parts that become two scene
    // objects.
    directory.writeFile("model/two.mtl", "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 0 1\n");
    directory.writeFile("model/two.obj", "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                                         "usemtl a\nf 1 2 3\nusemtl b\nf 2 4 3\n");

    ASSERT_TRUE(loadScene(R"({"models": [{"file": "model/two.obj", "position": [1, 2, 3], "rotation": [0, 0.5, 0],
        "scale": [2, 2, 2], "animations": [{"type": "rotation", "rotation": [0, 1, 0]}]}]})"))
        << log.dump();

    ASSERT_EQ(2, sceneObjectCount());
    ResourceId meshes[2], materials[2];
    glm::vec3 position, rotation, scale;
    // Both parts carry the transform of the model entry unchanged, which keeps them together as
    // one model.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(scene.getSceneObject(i, meshes[i], materials[i], position, rotation, scale));
        EXPECT_EQ(position, glm::vec3(1, 2, 3));
        EXPECT_EQ(rotation, glm::vec3(0, 0.5f, 0));
        EXPECT_EQ(scale, glm::vec3(2));
    }
    // The parts share a file but not their resources: each has its own mesh and its own material.
    EXPECT_NE(meshes[0], meshes[1]);
    EXPECT_NE(materials[0], materials[1]);
    // One controller per part, so that all of them turn together.
    ASSERT_EQ(2u, controllers.size());
    for (const auto& controller : controllers) {
        controller->update(0.5f);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(scene.getSceneObject(i, meshes[i], materials[i], position, rotation, scale));
        // The rotation starts at 0.5 and turns by 1 for 0.5, which gives 1.0 for both parts.
        EXPECT_EQ(rotation, glm::vec3(0, 1.0f, 0));
    }
}

TEST_F(CSceneLoaderTest, ModelThatCannotBeLoadedFailsTheSceneLikeAMesh) {
    EXPECT_FALSE(loadScene(R"({"models": [{"file": "model/missing.glb", "position": [0, 0, 0],
        "rotation": [0, 0, 0], "scale": [1, 1, 1]}]})"));

    // The chain starts in the resource manager, which adds the system's reason; the loader then
    // names the file and the section.
    EXPECT_EQ((std::vector<std::string>{
                  "CResourceManager::loadModel|The model file model/missing.glb could not be read: No such file or "
                  "directory.",
                  "CSceneLoader::loadModel|Failed to load model file model/missing.glb.",
                  "CSceneLoader::load|Error while loading models from scene file scene.json.",
              }),
              lastErrors(3));
    EXPECT_EQ(0, sceneObjectCount());
}

namespace {

// A light switched off (zero radius, colour or intensity) loads and is left to the renderer, which draws nothing for
// it; values no light can have are refused with the entry named, and the load fails.
TEST_F(CSceneLoaderTest, PointLightsWithImpossibleValuesAreRefusedAndSwitchedOffOnesKept) {
    // The values are spliced into an otherwise valid light. A null fault means that the light has
    // to load.
    struct Case {
        const char* values;
        const char* fault;
    };
    // The largest float is about 3.4e38, so 1e39 does not fit and is refused as not finite. With
    // -1e39 the value is negative as well, and the same message covers both.
    const Case cases[] = {
        {R"("color": [1, 1, 1], "radius": 0, "intensity": 1)", nullptr},
        {R"("color": [0, 0, 0], "radius": 4, "intensity": 1)", nullptr},
        {R"("color": [1, 1, 1], "radius": 4, "intensity": 0)", nullptr},
        {R"("color": [1, 1, 1], "radius": -4, "intensity": 1)", "its radius is negative or not finite"},
        {R"("color": [1, 1, 1], "radius": 1e39, "intensity": 1)", "its radius is negative or not finite"},
        {R"("color": [1, 1, 1], "radius": 4, "intensity": -1)", "its intensity is negative or not finite"},
        {R"("color": [1, 1, 1], "radius": 4, "intensity": -1e39)", "its intensity is negative or not finite"},
        {R"("color": [1, -0.5, 1], "radius": 4, "intensity": 1)", "its colour is negative or not finite"},
        {R"("color": [1, 1, 1e39], "radius": 4, "intensity": 1)", "its colour is negative or not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // Without a new scene the lights of earlier cases would be counted as well.
        scene = CScene();
        log.clear();
        // A valid light goes first, so the tested one has index 1, the number expected in the
        // message, and there is a light whose survival can be checked.
        const std::string good = R"({"position": [0, 1, 0], "color": [1, 1, 1], "radius": 4, "intensity": 1,
            "casts_shadow": false})";
        const std::string tested =
            std::string(R"({"position": [0, 1, 0], )") + c.values + R"(, "casts_shadow": false})";
        const bool loaded = loadScene(R"({"point_lights": [)" + good + "," + tested + "]}");
        EXPECT_EQ(loaded, c.fault == nullptr) << log.dump();
        if (c.fault == nullptr) {
            EXPECT_EQ(pointLightCount(), 2);
            continue;
        }
        EXPECT_EQ(lastErrors(2), (std::vector<std::string>{"CSceneLoader::loadPointLight|Point light point_lights[1] "
                                                           "is refused: " +
                                                               std::string(c.fault) + ".",
                                                           "CSceneLoader::load|Error while loading point lights from "
                                                           "scene file scene.json."}));
        EXPECT_EQ(pointLightCount(), 1) << "the light before it is kept";
    }
    // The count no longer matters here, but the light under test is now the first entry and must
    // be reported with index 0.
    scene = CScene();
    EXPECT_FALSE(loadScene(R"({"point_lights": [{"position": [0, 1e39, 0], "color": [1, 1, 1], "radius": 4,
        "intensity": 1, "casts_shadow": false}]})"));
    // The first of the last two errors names the light; the second is the line for the whole
    // section.
    EXPECT_EQ(lastErrors(2).front(),
              "CSceneLoader::loadPointLight|Point light point_lights[0] is refused: its position is not finite.");
}

} // namespace
