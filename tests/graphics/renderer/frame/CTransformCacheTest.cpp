/*
 * Checks a cache of placement and camera matrices that works lazily: setters mark what depends on
 * them as dirty, and a getter rebuilds it on demand. Placement changes must reach the model matrix
 * and the full product but leave the view-projection and its inverse alone, while camera changes
 * must reach the products built from them. Many tests therefore read a product first, so that a
 * later setter has an already computed result to invalidate.
 */
#include "graphics/renderer/frame/CTransformCache.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares element by element in GLM's column-major order, so the first index in a failure message
// is the column. Products and inverses gather more rounding error and pass a wider tolerance than
// the default.
void expectNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-5f) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual[column][row], expected[column][row], tolerance)
                << "at [" << column << "][" << row << "]";
        }
    }
}

// No setter runs first, so every getter has to work from the defaults: no translation or rotation,
// and a scale of one rather than zero.
TEST(CTransformCacheTest, FreshCacheGivesIdentityEverywhere) {
    CTransformCache cache;
    const glm::mat4 identity(1.0f);
    expectNear(cache.getTranslationMatrix(), identity);
    expectNear(cache.getRotationMatrix(), identity);
    expectNear(cache.getScaleMatrix(), identity);
    expectNear(cache.getModelMatrix(), identity);
    expectNear(cache.getViewMatrix(), identity);
    expectNear(cache.getProjectionMatrix(), identity);
    expectNear(cache.getInverseViewMatrix(), identity);
    expectNear(cache.getInverseProjectionMatrix(), identity);
    expectNear(cache.getViewProjectionMatrix(), identity);
    expectNear(cache.getInverseViewProjectionMatrix(), identity);
    expectNear(cache.getModelViewProjectionMatrix(), identity);
}

TEST(CTransformCacheTest, TranslationBecomesFourthColumnOfModelAndIsKept) {
    CTransformCache cache;
    cache.setTranslation(glm::vec3(1.0f, 2.0f, 3.0f));
    // The setter does no matrix work; it only leaves the record dirty. The getter below rebuilds
    // the matrix and clears the flag.
    EXPECT_TRUE(cache.getModelRecord().dirty);

    glm::mat4 expected(1.0f);
    expected[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    expectNear(cache.getModelMatrix(), expected);
    EXPECT_FALSE(cache.getModelRecord().dirty);
    // The getter returns a reference to the record's own matrix, not a copy, so the second read
    // below sees the stored result.
    EXPECT_EQ(&cache.getModelMatrix(), &cache.getModelRecord().matrix);
    expectNear(cache.getModelMatrix(), expected);
}

TEST(CTransformCacheTest, ModelIsTranslationTimesRotationXYZTimesScale) {
    CTransformCache cache;
    // Three different non-zero angles make the multiplication order visible, since rotations about
    // different axes do not commute.
    const glm::vec3 rotation(0.3f, -1.1f, 2.0f);
    cache.setTranslation(glm::vec3(-4.0f, 0.5f, 7.0f));
    cache.setRotation(rotation);
    cache.setScale(glm::vec3(2.0f, 3.0f, 0.5f));

    const glm::mat4 identity(1.0f);
    const glm::mat4 rotationMatrix = glm::rotate(identity, rotation.x, glm::vec3(1, 0, 0)) *
                                     glm::rotate(identity, rotation.y, glm::vec3(0, 1, 0)) *
                                     glm::rotate(identity, rotation.z, glm::vec3(0, 0, 1));
    expectNear(cache.getRotationMatrix(), rotationMatrix);
    // A point on the x axis is scaled, rotated, then moved.
    const glm::vec4 moved = cache.getModelMatrix() * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    // The scale of 2 on x turns the point (1, 0, 0) into (2, 0, 0) before it is rotated. The
    // translation has w = 0 so that the sum keeps w = 1.
    const glm::vec4 expected = glm::vec4(-4.0f, 0.5f, 7.0f, 0.0f) + rotationMatrix * glm::vec4(2.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(moved.x, expected.x, 1e-5f);
    EXPECT_NEAR(moved.y, expected.y, 1e-5f);
    EXPECT_NEAR(moved.z, expected.z, 1e-5f);
}

TEST(CTransformCacheTest, InverseViewProjectionUndoesViewProjectionAndSurvivesPlacementChanges) {
    CTransformCache cache;
    cache.setView(glm::lookAt(glm::vec3(3.0f, 4.0f, 5.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    cache.setProjection(glm::perspective(45.0f, 4.0f / 3.0f, 0.01f, 1000.0f));

    // Both results are copied by value, so the comparisons after the placement changes run against
    // the old numbers and not against the cache itself.
    const glm::mat4 viewProjection = cache.getViewProjectionMatrix();
    const glm::mat4 inverse = cache.getInverseViewProjectionMatrix();
    expectNear(inverse * viewProjection, glm::mat4(1.0f), 1e-3f);
    EXPECT_FALSE(cache.getViewProjectionRecord().dirty);
    EXPECT_FALSE(cache.getViewProjectionRecord().inverseDirty);

    // None of the three placement parts enters the view-projection, so both flags must stay clear
    // and the costly inverse is not computed again.
    cache.setTranslation(glm::vec3(1.0f, 2.0f, 3.0f));
    cache.setRotation(glm::vec3(0.5f));
    cache.setScale(glm::vec3(4.0f));
    EXPECT_FALSE(cache.getViewProjectionRecord().dirty);
    EXPECT_FALSE(cache.getViewProjectionRecord().inverseDirty);
    expectNear(cache.getViewProjectionMatrix(), viewProjection);
    expectNear(cache.getInverseViewProjectionMatrix(), inverse);

    const glm::mat4 expectedMvp = viewProjection * cache.getModelMatrix();
    expectNear(cache.getModelViewProjectionMatrix(), expectedMvp, 1e-4f);
}

TEST(CTransformCacheTest, NewCameraRecomputesProducts) {
    CTransformCache cache;
    cache.setView(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -5.0f)));
    // Called for its effect: it fills the cached products, so that the new projection has
    // something to make stale.
    cache.getModelViewProjectionMatrix();
    cache.setProjection(glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, -2.0f, 2.0f));
    EXPECT_TRUE(cache.getViewProjectionRecord().dirty);
    // The placement is still the default, so the model is the identity and the full product equals
    // projection times view.
    expectNear(cache.getModelViewProjectionMatrix(), cache.getProjectionMatrix() * cache.getViewMatrix());

    // A camera that moves between frames: the next products and inverses follow the new view.
    cache.getInverseViewProjectionMatrix();
    // Only the view changes here, after the product and the inverse were both computed. The
    // inverse of a move by (1, 0, -3) is the move by (-1, 0, 3) expected below.
    cache.setView(glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, -3.0f)));
    expectNear(cache.getModelViewProjectionMatrix(), cache.getProjectionMatrix() * cache.getViewMatrix());
    expectNear(cache.getInverseViewProjectionMatrix() * cache.getViewProjectionMatrix(), glm::mat4(1.0f), 1e-4f);
    expectNear(cache.getInverseViewMatrix(), glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, 0.0f, 3.0f)));
}

TEST(CTransformCacheTest, EveryPlacementChangeReachesTheModelAndItsProduct) {
    // Holds one setter call and where the model must then send the origin and the point (1, 0, 0).
    // A quarter turn about z takes that point to (0, 1, 0), and the kept translation moves it to
    // (1, 1, 0). A scale of 3 takes it to 3, then the translation to 4.
    struct Case {
        const char* name;
        void (*change)(CTransformCache&);
        glm::vec4 movedOrigin;
        glm::vec4 movedUnitX;
    };
    // Placed at (1, 0, 0), unrotated, unscaled, then one part changes.
    const Case cases[] = {
        {"translation",
         [](CTransformCache& cache) { cache.setTranslation(glm::vec3(0.0f, 2.0f, 0.0f)); },
         {0.0f, 2.0f, 0.0f, 1.0f},
         {1.0f, 2.0f, 0.0f, 1.0f}},
        {"rotation",
         [](CTransformCache& cache) { cache.setRotation(glm::vec3(0.0f, 0.0f, 1.5707964f)); },
         {1.0f, 0.0f, 0.0f, 1.0f},
         {1.0f, 1.0f, 0.0f, 1.0f}},
        {"scale",
         [](CTransformCache& cache) { cache.setScale(glm::vec3(3.0f)); },
         {1.0f, 0.0f, 0.0f, 1.0f},
         {4.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& changed : cases) {
        SCOPED_TRACE(changed.name);
        CTransformCache cache;
        cache.setView(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -5.0f)));
        cache.setTranslation(glm::vec3(1.0f, 0.0f, 0.0f));
        // Computes model and product before the change; without this they would still be dirty and
        // a setter that forgot to mark them would pass.
        cache.getModelViewProjectionMatrix();
        changed.change(cache);
        const glm::mat4& model = cache.getModelMatrix();
        const glm::vec4 origin = model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const glm::vec4 unitX = model * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_NEAR(origin[axis], changed.movedOrigin[axis], 1e-5f);
            EXPECT_NEAR(unitX[axis], changed.movedUnitX[axis], 1e-5f);
        }
        // No projection was set, so it is the identity and the product reduces to view times
        // model.
        expectNear(cache.getModelViewProjectionMatrix(), cache.getViewMatrix() * model);
    }
}

TEST(CTransformCacheTest, SingularProjectionGivesNonFiniteInverse) {
    CTransformCache cache;
    // An all-zero matrix has determinant 0. The inverse divides by it, which gives infinities or
    // NaNs instead of an error, so callers have to check the result themselves.
    cache.setProjection(glm::mat4(0.0f));
    const glm::mat4& inverse = cache.getInverseProjectionMatrix();
    bool anyNonFinite = false;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            anyNonFinite = anyNonFinite || !std::isfinite(inverse[column][row]);
        }
    }
    EXPECT_TRUE(anyNonFinite);
}

} // namespace
