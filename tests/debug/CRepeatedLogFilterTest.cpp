/*
 * Checks a filter that lets a lasting condition be logged once instead of in every frame. The
 * caller marks each frame with nextFrame and then asks isNew, which both answers and remembers the
 * report.
 */
#include "debug/CRepeatedLogFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kPlace = "CPass::draw";
const char* const kMissingMesh = "Mesh missing.";

TEST(CRepeatedLogFilterTest, ConditionIsNewOnceWhileItHoldsAndAgainAfterAFrameWithoutIt) {
    CRepeatedLogFilter filter;
    // Frames in which object 7 lacks its mesh: 1, 2, 3, then not in 4, then again in 5.
    const bool holds[] = {true, true, true, false, true};
    const bool expectNew[] = {true, false, false, false, true};
    for (int frame = 0; frame < 5; ++frame) {
        filter.nextFrame();
        if (holds[frame]) {
            EXPECT_EQ(filter.isNew(kPlace, kMissingMesh, 7), expectNew[frame]) << "frame " << frame + 1;
            // The first call in this frame already recorded the condition, so a repeat is never
            // new, even in frames 1 and 5.
            EXPECT_FALSE(filter.isNew(kPlace, kMissingMesh, 7)) << "second report in frame " << frame + 1;
        }
    }
}

TEST(CRepeatedLogFilterTest, PlaceReasonAndSubjectEachMakeADistinctCondition) {
    CRepeatedLogFilter filter;
    filter.nextFrame();
    ASSERT_TRUE(filter.isNew(kPlace, kMissingMesh, 7));
    EXPECT_TRUE(filter.isNew(kPlace, kMissingMesh, 8));
    EXPECT_TRUE(filter.isNew(kPlace, "Material missing.", 7));
    EXPECT_TRUE(filter.isNew("COtherPass::draw", kMissingMesh, 7));
    // Texts are compared, not addresses.
    const std::string sameText = kMissingMesh;
    // The copy has another address but equal text, so comparing pointers would wrongly call it
    // new.
    EXPECT_FALSE(filter.isNew(kPlace, sameText.c_str(), 7));
}

} // namespace
