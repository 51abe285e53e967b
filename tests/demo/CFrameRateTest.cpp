#include "demo/CFrameRate.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Frames of 0.3 s fit three and a third to a second: the counting windows, kept from drifting, hand on 3 and 4 in
// turn. A window restarted at each hand-on would stretch to 1.2 s and count 4 every time.
TEST(CFrameRateTest, CountsFramesPerSecondWithoutDrift) {
    CFrameRate rate;
    std::multiset<unsigned int> readings;
    double dt = 0.0;
    for (int frame = 0; frame < 100; ++frame) {
        rate.advance(dt);
        readings.insert(rate.getFps());
        rate.countFrame();
        dt = 0.3;
    }
    EXPECT_EQ(readings.count(0), 4u) << "the first window ends after its first second";
    EXPECT_EQ(readings.count(3) + readings.count(4), 96u);
    EXPECT_GT(readings.count(3), readings.count(4));
}

} // namespace
