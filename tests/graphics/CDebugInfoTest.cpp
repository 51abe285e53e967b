/*
 * Checks the store behind the overlay: a bounded list of recent log lines and a map of named
 * values. Lines arrive through CLogger, which passes logged messages to a registered listener,
 * while values are set directly. The tests that log use a guard object to register and detach the
 * store.
 */
#include "graphics/CDebugInfo.h"

#include "debug/CLogger.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// Registered the way the application registers it, detached again so later tests do not feed it.
class RegisteredDebugInfo {
public:
    RegisteredDebugInfo() { CLogger::addListener(&info); }
    ~RegisteredDebugInfo() { CLogger::removeListener(&info); }
    // A copy's destructor would try to detach an address that was never registered.
    RegisteredDebugInfo(const RegisteredDebugInfo&) = delete;
    RegisteredDebugInfo& operator=(const RegisteredDebugInfo&) = delete;

    // Destroyed only after the destructor body has detached it, so the logger does not keep a
    // pointer to a dead object.
    CDebugInfo info;
};

TEST(CDebugInfoTest, StartsEmptyWithRoomForTenLines) {
    const CDebugInfo info;
    EXPECT_EQ(info.getMaxLogLines(), 10u);
    EXPECT_TRUE(info.getLogLines().empty());
    EXPECT_TRUE(info.getValues().empty());
}

TEST(CDebugInfoTest, KeepsTheTenNewestLogLinesOldestFirst) {
    RegisteredDebugInfo registered;
    // The oldest of eleven messages, and the one that has to drop out.
    LOG_WARNING("Test::first", "message %d", 0);
    for (int i = 1; i < 11; ++i) {
        LOG_INFO("Test::log", "message %d", i);
    }

    // Bound as a reference: the checks after the next message rely on seeing the updated list
    // without asking again.
    const std::deque<std::string>& lines = registered.info.getLogLines();
    ASSERT_EQ(lines.size(), 10u);
    for (int i = 1; i < 11; ++i) {
        EXPECT_EQ(lines[i - 1], "[Info]: message " + std::to_string(i));
    }
    LOG_ERROR("Test::log", "newest");
    EXPECT_EQ(lines.front(), "[Info]: message 2");
    EXPECT_EQ(lines.back(), "[Error]: newest");
}

// A pass that misses its program says so every frame; the compiler's message that explains it must stay in view.
TEST(CDebugInfoTest, ALineThatComesAgainMovesToTheEndInsteadOfFillingTheView) {
    RegisteredDebugInfo registered;
    LOG_ERROR("Test::compile", "0:3(1): error: undeclared");
    // Forty messages with only two texts: they take two lines, and the compiler's line stays in
    // front.
    for (int frame = 0; frame < 20; ++frame) {
        LOG_ERROR("Test::pass", "Shader program for a pass could not be retrieved.");
        LOG_ERROR("Test::pass", "Shader program for another pass could not be retrieved.");
    }
    EXPECT_EQ(registered.info.getLogLines(),
              (std::deque<std::string>{"[Error]: 0:3(1): error: undeclared",
                                       "[Error]: Shader program for a pass could not be retrieved.",
                                       "[Error]: Shader program for another pass could not be retrieved."}));
}

TEST(CDebugInfoTest, SetValueCreatesThenReplacesInPlace) {
    CDebugInfo info;
    info.setValue("FPS", "59");
    info.setValue("TimeDiff", "0.016");
    info.setValue("FPS", "60");

    const CDebugInfo::ValueMap& values = info.getValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("FPS"), "60");
    EXPECT_EQ(values.at("TimeDiff"), "0.016");
}

} // namespace
