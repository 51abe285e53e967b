/*
 * Sends key events to CRenderOptionKeys and reads the outcome from the render settings of the
 * camera it was given, and from the log. Both sides share that one camera, so a change made by a
 * key is visible at once through getRenderSettings. Each test starts with a new camera and
 * therefore with default settings, on which the expected values rest.
 */
#include "demo/CRenderOptionKeys.h"

#include "camera/CFirstPersonCamera.h"
#include "support/LogCapture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::LogCapture;

namespace {

class CRenderOptionKeysTest : public ::testing::Test {
protected:
    std::shared_ptr<CFirstPersonCamera> camera = std::make_shared<CFirstPersonCamera>(
        glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 45.0f, 4.0f / 3.0f, 0.01f, 1000.0f);
    CRenderOptionKeys keys{camera};
};

TEST_F(CRenderOptionKeysTest, RenderSettingKeysCycle) {
    // Has to be a reference: the test reads the keys' changes through it and also plants values of
    // its own.
    SRenderSettings& settings = camera->getRenderSettings();
    std::vector<int> fogTypes;
    std::vector<int> displayModes;
    // Seven presses bring the display mode once round its seven values and the fog type once round
    // its four and on to 3 again. The display order is not numeric, as 4 comes before 3. The
    // releases of R must not advance it.
    for (int press = 0; press < 7; ++press) {
        keys.onKeyEvent(KeyPressed, GLFW_KEY_F);
        keys.onKeyEvent(KeyPressed, GLFW_KEY_R);
        keys.onKeyEvent(KeyReleased, GLFW_KEY_R);
        fogTypes.push_back(static_cast<int>(settings.fogType));
        displayModes.push_back(static_cast<int>(settings.displayMode));
    }
    EXPECT_EQ(fogTypes, (std::vector<int>{1, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(displayModes, (std::vector<int>{1, 2, 4, 3, 5, 6, 0}));

    // A value outside the enumeration starts the cycle over instead of being stepped on, to 10 or
    // -1 here.
    for (const int outside : {9, -2}) {
        settings.fogType = static_cast<EFogType>(outside);
        keys.onKeyEvent(KeyPressed, GLFW_KEY_F);
        EXPECT_EQ(settings.fogType, EFogType::None) << outside;
    }
    settings.displayMode = static_cast<EDisplayMode>(-3);
    keys.onKeyEvent(KeyPressed, GLFW_KEY_R);
    EXPECT_EQ(settings.displayMode, EDisplayMode::Final);

    keys.onKeyEvent(KeyPressed, GLFW_KEY_T);
    keys.onKeyEvent(KeyPressed, GLFW_KEY_G);
    // A held key sends repeats. If they counted, this one would switch depth of field back on and
    // the check below would fail.
    keys.onKeyEvent(KeyRepeated, GLFW_KEY_G);
    EXPECT_FALSE(settings.fxaa);
    EXPECT_FALSE(settings.depthOfField);

    keys.onKeyEvent(KeyPressed, GLFW_KEY_O);
    keys.onKeyEvent(KeyPressed, GLFW_KEY_L);
    EXPECT_FALSE(settings.ambientOcclusion);
    EXPECT_TRUE(settings.bloom);
}

TEST_F(CRenderOptionKeysTest, KeyKColoursTheShadowCascadesAndBack) {
    const SRenderSettings& settings = camera->getRenderSettings();
    EXPECT_FALSE(settings.showCascades);
    LogCapture capture;
    keys.onKeyEvent(KeyPressed, GLFW_KEY_K);
    EXPECT_TRUE(settings.showCascades);
    // The release must not toggle, or the second press would switch the colours on again and log a
    // third line.
    keys.onKeyEvent(KeyReleased, GLFW_KEY_K);
    keys.onKeyEvent(KeyPressed, GLFW_KEY_K);
    EXPECT_FALSE(settings.showCascades);
    std::vector<std::string> lines;
    for (const testing_support::LogEntry& entry : capture.entries()) {
        EXPECT_EQ(entry.level, "Debug");
        EXPECT_EQ(entry.function, "CRenderOptionKeys::onKeyEvent");
        lines.push_back(entry.message);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Cascade colours on.", "Cascade colours off."}));
}

// One press multiplies or divides by the fourth root of 2, about 1.19. From 1, four presses up
// give 2, and eight down from there give 2 / 4 = 0.5. A hundred presses are 25 stops, far past
// either limit, so the value must rest at 2^-6 or 2^6.
TEST_F(CRenderOptionKeysTest, ExposureKeysStepByQuarterStopsWithinSixStops) {
    SRenderSettings& settings = camera->getRenderSettings();
    for (int press = 0; press < 4; ++press) {
        keys.onKeyEvent(KeyPressed, GLFW_KEY_EQUAL);
    }
    EXPECT_NEAR(settings.exposure, 2.0f, 1e-4f);
    for (int press = 0; press < 8; ++press) {
        keys.onKeyEvent(KeyPressed, GLFW_KEY_MINUS);
    }
    EXPECT_NEAR(settings.exposure, 0.5f, 1e-4f);
    for (int press = 0; press < 100; ++press) {
        keys.onKeyEvent(KeyPressed, GLFW_KEY_MINUS);
    }
    EXPECT_FLOAT_EQ(settings.exposure, 1.0f / 64.0f);
    // Starts from the lower limit, which shows that presses beyond a limit are not stored up.
    for (int press = 0; press < 100; ++press) {
        keys.onKeyEvent(KeyPressed, GLFW_KEY_EQUAL);
    }
    EXPECT_FLOAT_EQ(settings.exposure, 64.0f);
}

// Each key answers with one Debug line that names the new value; other keys and other events say nothing.
TEST_F(CRenderOptionKeysTest, EveryKeyAnswersWithItsMessage) {
    // The rows run in order on the same settings: minus gives 1.00 only because the row before it
    // has raised the exposure to 1.19.
    const struct {
        int key;
        const char* message;
    } cases[] = {
        {GLFW_KEY_F, "Fog type set to 1."},
        {GLFW_KEY_R, "Display mode set to 1."},
        {GLFW_KEY_T, "FXAA switched off."},
        {GLFW_KEY_G, "Depth of field switched off."},
        {GLFW_KEY_O, "Ambient occlusion switched off."},
        {GLFW_KEY_L, "Bloom switched on."},
        {GLFW_KEY_K, "Cascade colours on."},
        {GLFW_KEY_EQUAL, "Exposure set to 1.19."},
        {GLFW_KEY_MINUS, "Exposure set to 1.00."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        // A new capture for each row keeps the count at one line per key.
        LogCapture capture;
        keys.onKeyEvent(KeyPressed, entry.key);
        ASSERT_EQ(capture.entries().size(), 1u) << capture.dump();
        EXPECT_TRUE(capture.contains("Debug", "CRenderOptionKeys::onKeyEvent", entry.message)) << capture.dump();
    }

    // A copy, unlike the references in the tests above; a reference would change along with the
    // settings and the comparison could not fail.
    const SRenderSettings before = camera->getRenderSettings();
    LogCapture capture;
    keys.onKeyEvent(KeyPressed, GLFW_KEY_W);
    keys.onKeyEvent(KeyPressed, GLFW_KEY_UNKNOWN);
    keys.onKeyEvent(KeyReleased, GLFW_KEY_F);
    keys.onKeyEvent(KeyRepeated, GLFW_KEY_L);
    EXPECT_TRUE(capture.entries().empty()) << capture.dump();
    EXPECT_EQ(camera->getRenderSettings().fogType, before.fogType);
    EXPECT_EQ(camera->getRenderSettings().bloom, before.bloom);

    // Without a camera there are no settings to change, so a key that otherwise answers must be
    // ignored without a message.
    CRenderOptionKeys withoutCamera(nullptr);
    withoutCamera.onKeyEvent(KeyPressed, GLFW_KEY_F);
    EXPECT_TRUE(capture.entries().empty());
}

} // namespace
