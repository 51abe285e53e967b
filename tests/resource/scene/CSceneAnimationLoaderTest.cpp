/*
 * Tests the animation loader by itself, with log sites and JSON nodes supplied by the tests.
 * Controllers are collected in one list while the captured log shows which site reported what. A
 * scene file is bracketed by begin() and summarise(), between which load() is called once per
 * entry.
 */
#include "resource/scene/CSceneAnimationLoader.h"

#include "scene/CScene.h"
#include "scene/animation/IAnimationController.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <sstream>

using testing_support::LogCapture;

namespace {

Json::Value parsed(const std::string& text) {
    Json::Value value;
    std::istringstream stream(text);
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, nullptr)) << text;
    return value;
}

class CSceneAnimationLoaderTest : public ::testing::Test {
protected:
    std::size_t infoLinesAt(const SLogSite& site) const {
        std::size_t lines = 0;
        for (const testing_support::LogEntry& entry : log.entries()) {
            // The comparison adds 1 or 0. Both function and line must match, so the two sites are
            // counted apart.
            lines += entry.level == "Info" && entry.function == site.function && entry.line == site.line;
        }
        return lines;
    }

    LogCapture log;
    // Both sites must be declared before the loader, because members are initialised in
    // declaration order and the loader's initialiser reads them.
    const SLogSite loadSite = LOG_SITE("Loader::load");
    const SLogSite listSite = LOG_SITE("Loader::loadAnimations");
    CSceneAnimationLoader loader{loadSite, listSite};
    CScene scene;
    CSceneAnimationLoader::AnimationControllers controllers;
};

} // namespace

// Each scene file counts its own entries without animations: a second file of eleven says one more, not twelve.
TEST_F(CSceneAnimationLoaderTest, EntriesWithoutAnimationsAreCountedPerSceneFile) {
    for (int file = 0; file < 2; ++file) {
        loader.begin();
        for (int entry = 0; entry < 11; ++entry) {
            EXPECT_TRUE(loader.load(Json::Value(), entry, kAnimationTargetSceneObject, scene, controllers));
        }
        loader.summarise();
    }
    // Ten lines for each of the two files; the eleventh entry of a file goes to its summary.
    EXPECT_EQ(infoLinesAt(listSite), 20u);
    EXPECT_EQ(infoLinesAt(loadSite), 2u) << log.dump();
    EXPECT_TRUE(
        log.contains("Info", "Loader::load", "1 more entries have no 'animations' node; their lines are left out."));
    EXPECT_TRUE(controllers.empty());
}

TEST_F(CSceneAnimationLoaderTest, MakesTheControllersItNamesAndRefusesTheRest) {
    // The id is passed to load() as the target that the new controllers act on.
    const std::int64_t object = scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    EXPECT_TRUE(loader.load(parsed(R"([{"type": "rotation", "rotation": [0, 1, 0]},
                                       {"type": "movement", "direction": [1, 0, 0]}])"),
                            object, kAnimationTargetSceneObject, scene, controllers));
    EXPECT_EQ(controllers.size(), 2u);

    // A null function means that just the false result is checked, as for "Rotation", whose
    // capital letter makes it an unknown type.
    const struct {
        const char* node;
        const char* function; // of the error line, or none: the caller says why
        const char* error;
    } refused[] = {
        {R"({"type": "rotation"})", "Loader::loadAnimations", "The node 'animations' must be array type."},
        {R"([{"type": "Rotation", "rotation": [0, 1, 0]}])", nullptr, nullptr},
        {R"([{"type": "movement", "rotation": [1, 0, 0]}])", "Loader::load", "Failed to load 'direction' parameter."},
        {R"([7])", "Loader::load", "Failed to load 'type' parameter."},
    };
    for (const auto& testCase : refused) {
        log.clear();
        EXPECT_FALSE(loader.load(parsed(testCase.node), object, kAnimationTargetSceneObject, scene, controllers))
            << testCase.node;
        if (testCase.function != nullptr) {
            EXPECT_TRUE(log.contains("Error", testCase.function, testCase.error)) << log.dump();
        }
    }
    // Still the two from the first load: a refused node has added no controller.
    EXPECT_EQ(controllers.size(), 2u);
}
