#include "demo/CHotKey.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace {

constexpr int kKey = GLFW_KEY_F1;
constexpr double kCooldown = 0.5;

// One key as GLFW keeps it for a window with sticky keys: a release marks the key, and the next read reports one
// more press and clears the mark.
class StickyKey {
public:
    void press() { state = Down; }
    void release() { state = Stuck; }

    int read() {
        if (state == Stuck) {
            state = Up;
            return GLFW_PRESS;
        }
        return state == Down ? GLFW_PRESS : GLFW_RELEASE;
    }

private:
    enum { Up, Down, Stuck } state = Up;
};

class HotKeyTest : public testing::Test {
protected:
    // Advances by a frame of the given length, then polls.
    bool frame(double seconds) {
        hotKey.advance(seconds);
        return hotKey.poll([this](int key) { return key == kKey ? key_.read() : GLFW_RELEASE; });
    }

    StickyKey key_;
    CHotKey hotKey{kKey, kCooldown};
};

TEST_F(HotKeyTest, OnePressActsOnceHoweverLongTheFramesAre) {
    for (const double frameLength : {0.016, 0.4, 0.6, 2.0}) {
        for (const bool heldAtAPoll : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << frameLength << (heldAtAPoll ? " s, held at a poll" : " s, within a frame"));
            hotKey = CHotKey{kKey, kCooldown};
            key_.press();
            if (!heldAtAPoll) {
                key_.release();
            }
            int actions = frame(frameLength) ? 1 : 0;
            if (heldAtAPoll) {
                key_.release();
            }
            for (int i = 0; i < 5; ++i) {
                actions += frame(frameLength) ? 1 : 0;
            }
            EXPECT_EQ(actions, 1);
        }
    }
}

TEST_F(HotKeyTest, AHeldKeyActsAgainEachTimeItsCooldownHasRunOut) {
    key_.press();
    EXPECT_TRUE(frame(0.1));
    EXPECT_FALSE(frame(0.2));
    EXPECT_FALSE(frame(0.2));
    EXPECT_TRUE(frame(0.2));
    EXPECT_FALSE(frame(0.2));
}

TEST_F(HotKeyTest, APressWithinTheCooldownIsIgnored) {
    key_.press();
    key_.release();
    EXPECT_TRUE(frame(0.1));
    key_.press();
    key_.release();
    EXPECT_FALSE(frame(0.1));
    key_.press();
    key_.release();
    EXPECT_TRUE(frame(kCooldown));
}

} // namespace
