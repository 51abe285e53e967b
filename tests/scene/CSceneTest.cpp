/*
 * Exercises the scene as its users see it: items go into separate lists for objects, point lights
 * and directional lights, are read back by index, and are walked through a query. The CSceneTest
 * cases call add, set and get directly, while the CSceneQueryTest cases create or refresh a query
 * and compare what it hands out with what was added. Each test builds its own CScene, so nothing
 * carries over between tests. An index is the return value of an add call, and -1 from a query
 * marks the end of a list.
 */
#include "scene/CScene.h"

#include "camera/StaticCamera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both matrices are identity and the position is the origin. The objects queried with it sit at
// the origin too, and the tests expect all of them back.
const StaticCamera kCamera(glm::mat4(1.0f), glm::mat4(1.0f), glm::vec3(0.0f));

// Uses up the object cursor of the query: items taken earlier are not in the result, and a second
// call gives an empty list unless the query is refreshed in between.
std::vector<std::int64_t> drainSceneObjects(ISceneQuery& query) {
    std::vector<std::int64_t> indices;
    while (query.hasNextSceneObject()) {
        indices.push_back(query.getNextSceneObject());
    }
    return indices;
}

} // namespace

TEST(CSceneTest, FirstItemOfEachListGetsIndexZero) {
    CScene scene;
    EXPECT_EQ(0, scene.addSceneObject(3, 4, glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(3.0f)));
    EXPECT_EQ(1, scene.addSceneObject(5, 6, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f)));
    // The lights start again at 0 although two objects exist, so an index has a meaning only
    // together with its list.
    EXPECT_EQ(0, scene.addPointLight(glm::vec3(1.0f), 2.0f, glm::vec3(0.5f), 3.0f, true));
    EXPECT_EQ(0, scene.addDirectionalLight(glm::vec3(0.0f, -2.0f, 0.0f), glm::vec3(1.0f), 0.5f, false));
}

TEST(CSceneTest, GetCopiesBackWhatWasAddedOrSet) {
    CScene scene;
    const std::int64_t object = scene.addSceneObject(3, 4, glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(3.0f));
    // Each field gets a value other than the one it was added with, so a setter that skipped one
    // would leave the old number and fail below.
    scene.setSceneObject(object, 7, 8, glm::vec3(4.0f), glm::vec3(5.0f), glm::vec3(6.0f));
    ResourceId mesh = -1;
    ResourceId material = -1;
    glm::vec3 position, rotation, scale;
    ASSERT_TRUE(scene.getSceneObject(object, mesh, material, position, rotation, scale));
    EXPECT_EQ(7, mesh);
    EXPECT_EQ(8, material);
    EXPECT_EQ(glm::vec3(4.0f), position);
    EXPECT_EQ(glm::vec3(5.0f), rotation);
    EXPECT_EQ(glm::vec3(6.0f), scale);

    const std::int64_t light = scene.addDirectionalLight(glm::vec3(0.0f, -2.0f, 0.0f), glm::vec3(1.0f), 0.5f, false);
    glm::vec3 direction, color;
    float intensity = 0.0f;
    // Starts as the opposite of the stored value, so the check below shows that the get wrote it.
    bool castsShadow = true;
    ASSERT_TRUE(scene.getDirectionalLight(light, direction, color, intensity, castsShadow));
    // The direction has length 2 and is expected back as given, not normalised.
    EXPECT_EQ(glm::vec3(0.0f, -2.0f, 0.0f), direction);
    EXPECT_FLOAT_EQ(0.5f, intensity);
    EXPECT_FALSE(castsShadow);
}

TEST(CSceneTest, GetOutsideTheListFailsAndLeavesOutputsUntouched) {
    CScene scene;
    scene.addPointLight(glm::vec3(1.0f), 2.0f, glm::vec3(0.5f), 3.0f, true);
    scene.addPointLight(glm::vec3(2.0f), 4.0f, glm::vec3(0.25f), 6.0f, true);
    // With two lights the valid indices are 0 and 1, so -1 and 2 are the nearest ones outside on
    // either side.
    for (std::int64_t index : {std::int64_t{-1}, std::int64_t{2}}) {
        // 9 and false occur in neither stored light, so a partial write from a neighbouring entry
        // would show.
        glm::vec3 position(9.0f), color(9.0f);
        float radius = 9.0f;
        float intensity = 9.0f;
        bool castsShadow = false;
        EXPECT_FALSE(scene.getPointLight(index, position, radius, color, intensity, castsShadow)) << index;
        EXPECT_EQ(glm::vec3(9.0f), position);
        EXPECT_EQ(glm::vec3(9.0f), color);
        EXPECT_FLOAT_EQ(9.0f, radius);
        EXPECT_FLOAT_EQ(9.0f, intensity);
        EXPECT_FALSE(castsShadow);
    }
    // A set with an unknown index is ignored rather than writing outside the list.
    scene.setPointLight(2, glm::vec3(0.0f), 1.0f, glm::vec3(0.0f), 1.0f, false);
    glm::vec3 position, color;
    float radius = 0.0f;
    float intensity = 0.0f;
    bool castsShadow = false;
    // Still unknown after the set, so the set did not append an entry either.
    EXPECT_FALSE(scene.getPointLight(2, position, radius, color, intensity, castsShadow));
    ASSERT_TRUE(scene.getPointLight(1, position, radius, color, intensity, castsShadow));
    EXPECT_EQ(glm::vec3(2.0f), position);
}

TEST(CSceneTest, NewSceneHasBlackAmbientLight) {
    CScene scene;
    // Starts at one so that the zeros checked below must come from the scene.
    glm::vec3 color(1.0f);
    float intensity = 1.0f;
    ASSERT_TRUE(scene.getAmbientLight(color, intensity));
    EXPECT_EQ(glm::vec3(0.0f), color);
    EXPECT_FLOAT_EQ(0.0f, intensity);
    scene.setAmbientLight(glm::vec3(0.1f, 0.2f, 0.3f), 0.5f);
    ASSERT_TRUE(scene.getAmbientLight(color, intensity));
    EXPECT_EQ(glm::vec3(0.1f, 0.2f, 0.3f), color);
    EXPECT_FLOAT_EQ(0.5f, intensity);
}

TEST(CSceneQueryTest, EmptySceneQueryKeepsAnsweringMinusOne) {
    const CScene scene;
    const std::unique_ptr<ISceneQuery> query = scene.createQuery(kCamera);
    // The second round shows that asking past the end leaves the query in the same exhausted
    // state.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(query->hasNextSceneObject());
        EXPECT_FALSE(query->hasNextPointLight());
        EXPECT_FALSE(query->hasNextDirectionalLight());
        EXPECT_EQ(-1, query->getNextSceneObject());
        EXPECT_EQ(-1, query->getNextPointLight());
        EXPECT_EQ(-1, query->getNextDirectionalLight());
    }
}

TEST(CSceneQueryTest, QueryIsASnapshotWithIndependentCursors) {
    CScene scene;
    scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    scene.addPointLight(glm::vec3(0.0f), 1.0f, glm::vec3(1.0f), 1.0f, false);
    const std::unique_ptr<ISceneQuery> first = scene.createQuery(kCamera);
    // Added between the two queries, so the first must hand out two objects and the second three.
    scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    const std::unique_ptr<ISceneQuery> second = scene.createQuery(kCamera);

    EXPECT_EQ(0, first->getNextSceneObject());
    EXPECT_EQ(0, first->getNextPointLight());
    EXPECT_FALSE(first->hasNextPointLight());
    // Object 0 was taken above and object 2 came after the snapshot, which leaves 1. Reading the
    // point light in between must not move the object cursor.
    EXPECT_EQ((std::vector<std::int64_t>{1}), drainSceneObjects(*first));
    EXPECT_EQ(-1, first->getNextSceneObject());

    EXPECT_EQ((std::vector<std::int64_t>{0, 1, 2}), drainSceneObjects(*second));
    // The first query has used up its point light, yet this one still has its own to give.
    EXPECT_TRUE(second->hasNextPointLight());
    EXPECT_FALSE(second->hasNextDirectionalLight());
}

TEST(CSceneQueryTest, RefreshedQueryStartsOverInPlaceWithTheSceneAsItIsNow) {
    CScene scene;
    scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    std::unique_ptr<ISceneQuery> query;
    // An empty pointer makes refreshQuery create the query.
    scene.refreshQuery(kCamera, query);
    ASSERT_NE(nullptr, query);
    EXPECT_EQ((std::vector<std::int64_t>{0}), drainSceneObjects(*query));

    // Kept only to compare addresses: the second refresh must reuse the existing object.
    const ISceneQuery* before = query.get();
    scene.addSceneObject(0, 0, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f));
    scene.addDirectionalLight(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(1.0f), 1.0f, false);
    scene.refreshQuery(kCamera, query);
    EXPECT_EQ(before, query.get());
    // The cursor was at the end before the refresh, so getting 0 again shows that it was reset.
    EXPECT_EQ((std::vector<std::int64_t>{0, 1}), drainSceneObjects(*query));
    EXPECT_FALSE(query->hasNextPointLight());
    EXPECT_EQ(0, query->getNextDirectionalLight());
    EXPECT_EQ(-1, query->getNextDirectionalLight());
}
