/*
 * Drives a real first-person camera through the controller with a fake keyboard, and checks manual
 * flight, mouse and wheel input, resizing and the playback of key point sequences from JSON. Each
 * frame asks the controller which keys its current mode needs, polls just those into CHeldKeys and
 * then steps the controller. Flight and playback use different keys, so many cases are about what
 * happens to a key pressed or released around the switch between the two. Sequences are written to
 * a temporary directory and loaded by relative name.
 */
#include "demo/CCameraController.h"

#include "camera/CFirstPersonCamera.h"
#include "input/provider/CHeldKeys.h"
#include "input/provider/IInputProvider.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

using testing_support::LogCapture;
using testing_support::ScopedTempDir;

namespace {

// Stands in for the window's keyboard. Tests set the two key sets directly, and polling changes
// only releasedUnread.
class FakeInputProvider : public IInputProvider {
public:
    void addInputListener(IInputListener* listener) override { listeners.push_back(listener); }
    void removeInputListener(IInputListener* listener) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    // Like GLFW's sticky keys: a key released since its last poll reads as pressed once.
    bool isKeyPressed(int key) override { return pressed.count(key) > 0 || releasedUnread.erase(key) > 0; }

    // Keys that are down now; they read as pressed on every poll until a test removes them.
    std::set<int> pressed;
    // Keys released but not yet polled. The first poll erases the entry, unless the key is also in
    // pressed, since the || then stops before the erase.
    std::set<int> releasedUnread;
    std::vector<IInputListener*> listeners;
};

// The tolerance is absolute and applies to each component, which absorbs float rounding in the
// matrix and angle math.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Where the camera looks: the view matrix maps its forward direction to -z.
glm::vec3 viewDirection(const ICamera& camera) {
    // glm indexes the column first, so these three elements are the third row of the view matrix:
    // the camera's backward axis in world space. Negating it gives the forward direction.
    const glm::mat4& view = camera.getView();
    return -glm::vec3(view[0][2], view[1][2], view[2][2]);
}

class CCameraControllerTest : public ::testing::Test {
protected:
    // Every test starts at the origin looking along +z with y up. Left is therefore +x, which
    // explains the signs expected for A, D and the turns.
    CCameraControllerTest()
        : camera(std::make_shared<CFirstPersonCamera>(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 45.0f, 4.0f / 3.0f,
                                                      0.01f, 1000.0f)) {
        controller.setCamera(camera);
    }

    // As the demo does in every frame: the keys of the current mode, polled, then the step.
    void update(float dt) {
        // The key list must be asked for anew in each frame and before the step, because loading
        // or stopping a sequence changes it.
        heldKeys.poll(input, controller.getPolledKeys());
        controller.update(dt, heldKeys);
    }

    // As the demo starts a sequence.
    bool startSequence(const char* path) { return controller.loadSequence(path); }

    // As between two sequences in the demo: playback stopped with C, then a frame of manual flight.
    void stopAndFlyOneFrame() {
        // C stops a running sequence; without one it is not polled and does nothing. The second
        // update then polls the flight keys, so the playback keys count as newly polled at the
        // next start. A time step of 0 keeps the camera where it is.
        input.pressed = {GLFW_KEY_C};
        update(0.0f);
        input.pressed.clear();
        update(0.0f);
    }

    // Two key points ten seconds apart; the first has fog and FXAA on, the second both off.
    void loadTwoPointSequence() {
        // The first direction has length 2, to show whether directions are normalized before they
        // are mixed. The second point leaves out fxaa and fog, which means off.
        dir.writeFile("cam.json", R"({"positions": [
            {"position": [0, 0, 0], "orientation": [0, 0, 2], "timestamp": 0, "fxaa": true, "fog": true},
            {"position": [4, 0, 8], "orientation": [1, 0, 0], "timestamp": 10}
        ]})");
        ASSERT_TRUE(startSequence("cam.json"));
    }

    ScopedTempDir dir;
    FakeInputProvider input;
    CHeldKeys heldKeys;
    std::shared_ptr<CFirstPersonCamera> camera;
    CCameraController controller;
};

TEST_F(CCameraControllerTest, ManualKeysMoveAndTurnTheCamera) {
    // Half a second at the starting speed of 2 units per second moves 1 unit. Space multiplies
    // that by 6, and opposite keys cancel out.
    const struct {
        std::set<int> keys;
        glm::vec3 position;
    } cases[] = {
        {{GLFW_KEY_W}, {0, 0, 1}},  {{GLFW_KEY_W, GLFW_KEY_SPACE}, {0, 0, 6}},
        {{GLFW_KEY_S}, {0, 0, -1}}, {{GLFW_KEY_A}, {1, 0, 0}},
        {{GLFW_KEY_D}, {-1, 0, 0}}, {{GLFW_KEY_Q}, {0, -1, 0}},
        {{GLFW_KEY_E}, {0, 1, 0}},  {{GLFW_KEY_W, GLFW_KEY_S}, {0, 0, 0}},
    };
    for (const auto& entry : cases) {
        camera->setPositionAndTarget(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
        input.pressed = entry.keys;
        update(0.5f);
        expectNear(camera->getPosition(), entry.position);
    }

    camera->setPositionAndTarget(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    input.pressed = {GLFW_KEY_UP};
    update(0.5f);
    // The bound is loose on purpose: at one radian per second, the rate the left turn below shows,
    // the result would be sin(0.5), about 0.48.
    EXPECT_GT(viewDirection(*camera).y, 0.3f) << "Up looks up";

    camera->setPositionAndTarget(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    input.pressed = {GLFW_KEY_LEFT};
    // At one radian per second, pi/2 seconds make a quarter turn, from +z to +x.
    update(glm::half_pi<float>());
    expectNear(viewDirection(*camera), {1, 0, 0});
}

TEST_F(CCameraControllerTest, TheWheelScalesFlyingButNotTurning) {
    EXPECT_FLOAT_EQ(controller.getFlySpeed(), 2.0f);
    controller.onScroll(2.0);
    EXPECT_FLOAT_EQ(controller.getFlySpeed(), 2.0f * 1.25f * 1.25f);
    // Each notch multiplies or divides by 1.25, so two up and three down leave one down: 2 / 1.25
    // = 1.6. NaN must be ignored, as it would otherwise stay in the speed through all later
    // multiplications.
    controller.onScroll(-3.0);
    controller.onScroll(std::nan(""));
    EXPECT_FLOAT_EQ(controller.getFlySpeed(), 2.0f / 1.25f) << "a notch down from the start; NaN changes nothing";

    input.pressed = {GLFW_KEY_W};
    update(0.5f);
    // 1.6 units per second for half a second gives 0.8, which is 1 / 1.25.
    expectNear(camera->getPosition(), {0, 0, 1.0f / 1.25f});
    camera->setPositionAndTarget(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    input.pressed = {GLFW_KEY_LEFT};
    update(glm::half_pi<float>());
    expectNear(viewDirection(*camera), {1, 0, 0});

    for (int notch = 0; notch < 100; ++notch) {
        controller.onScroll(1.0);
    }
    // Without the limit the 100 notches would bring the speed to several billion; it stops at 256
    // times the starting speed, 512.
    EXPECT_FLOAT_EQ(controller.getFlySpeed(), 2.0f * 256.0f) << "bounded";
}

TEST_F(CCameraControllerTest, PlaybackInterpolatesWithTheEarlierPointsFlags) {
    loadTwoPointSequence();
    // Neither key point asks for linear fog, so the value expected below can only come from
    // playback.
    camera->getRenderSettings().fogType = EFogType::Linear;
    update(2.5f);
    expectNear(camera->getPosition(), {1, 0, 2});
    // At 2.5 of 10 seconds the weights are 0.75 and 0.25. The first direction counts as (0, 0, 1),
    // giving (0.25, 0, 0.75); mixed at its written length 2 it would give (0.25, 0, 1.5), another
    // direction.
    expectNear(viewDirection(*camera), glm::normalize(glm::vec3(0.25f, 0.0f, 0.75f)));
    EXPECT_EQ(camera->getRenderSettings().fogType, EFogType::ExponentialSquared);
    EXPECT_TRUE(camera->getRenderSettings().fxaa);
}

// A later segment is measured from its own start point, with its own start point's flags.
TEST_F(CCameraControllerTest, LaterSegmentInterpolatesBetweenItsOwnPoints) {
    dir.writeFile("cam.json", R"({"positions": [
        {"position": [0, 0, 0], "orientation": [0, 0, 1], "timestamp": 0, "fxaa": true, "fog": true},
        {"position": [4, 0, 8], "orientation": [1, 0, 0], "timestamp": 10},
        {"position": [8, 0, 0], "orientation": [1, 0, 0], "timestamp": 20, "fxaa": true, "fog": true}
    ]})");
    ASSERT_TRUE(startSequence("cam.json"));
    // 15 s lies halfway between the points at 10 and 20, so the position is the middle of (4, 0,
    // 8) and (8, 0, 0). The flags are those of the middle point, off, although both of its
    // neighbours have them on.
    update(15.0f);
    expectNear(camera->getPosition(), {6, 0, 4});
    EXPECT_EQ(camera->getRenderSettings().fogType, EFogType::None);
    EXPECT_FALSE(camera->getRenderSettings().fxaa);
}

TEST_F(CCameraControllerTest, SpeedKeysScaleTimeAndCStops) {
    // One second of real time becomes 8 seconds with M, 4 with N and -2 with B. Time may go below
    // zero, and playback goes on there.
    const struct {
        int key;
        float expectedTime;
    } cases[] = {{GLFW_KEY_M, 8.0f}, {GLFW_KEY_N, 4.0f}, {GLFW_KEY_B, -2.0f}};
    for (const auto& entry : cases) {
        loadTwoPointSequence();
        input.pressed = {entry.key};
        update(1.0f);
        EXPECT_FLOAT_EQ(controller.getPlaybackTime(), entry.expectedTime);
        EXPECT_TRUE(controller.isPlaying());
    }
    // Rewound before the first key point, the camera does not move.
    const glm::vec3 before = camera->getPosition();
    // B is still pressed, so this step rewinds further, away from the first key point.
    update(1.0f);
    expectNear(camera->getPosition(), before);

    input.pressed = {GLFW_KEY_C};
    update(1.0f);
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(CCameraControllerTest, PlaybackEndsAfterTheLastPointKeepingThePose) {
    loadTwoPointSequence();
    update(9.0f);
    // The pose at 9 s, (3.6, 0, 7.2). The next step reaches 11 s, past the end, and leaves the
    // camera here instead of placing it on the last point.
    const glm::vec3 lastPose = camera->getPosition();
    update(2.0f);
    EXPECT_FALSE(controller.isPlaying());
    expectNear(camera->getPosition(), lastPose);

    input.pressed = {GLFW_KEY_W};
    update(0.5f);
    EXPECT_NE(camera->getPosition(), lastPose) << "manual control resumes";
}

TEST_F(CCameraControllerTest, LoadSequenceFailuresAreLoggedAndReported) {
    const char* const fn = "CCameraController::loadSequence";
    // A null content means that no file is written. An empty or missing list of positions counts
    // as success and is logged as Info, but there is nothing to play. A zero orientation fails
    // because it gives no direction.
    const struct {
        const char* content;
        bool result;
        const char* function;
        const char* message;
    } cases[] = {
        {nullptr, false, fn, "Failed to open json file cam.json."},
        {"{}", true, fn, "Missing or empty 'positions' node. No scene objects are loaded."},
        {R"({"positions": []})", true, fn, "Missing or empty 'positions' node. No scene objects are loaded."},
        {R"({"positions": {"a": 1}})", false, fn, "The node 'positions' must be array type."},
        {R"([1, 2])", false, fn, "The root node of cam.json must be object type."},
        {R"({"positions": [3]})", false, fn, "The element #0 of node 'positions' must be object type."},
        {R"({"positions": [{"position": [0,0,0], "orientation": [0,0,0], "timestamp": 1}]})", false, fn,
         "Failed loading node 'orientation' for element #0."},
        {R"({"positions": [{"position": [0,0,0], "orientation": [0,0,1], "timestamp": "x"}]})", false, "load",
         "Failed to load 'timestamp' parameter."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        if (entry.content != nullptr) {
            dir.writeFile("cam.json", entry.content);
        }
        LogCapture capture;
        EXPECT_EQ(controller.loadSequence("cam.json"), entry.result);
        EXPECT_TRUE(capture.contains(entry.result ? "Info" : "Error", entry.function, entry.message)) << capture.dump();
        EXPECT_FALSE(controller.isPlaying());
        // Each case starts without the file of the case before.
        std::remove("cam.json");
    }

    dir.writeFile("cam.json", "{ \"positions\": [ }");
    LogCapture capture;
    EXPECT_FALSE(controller.loadSequence("cam.json"));
    ASSERT_EQ(capture.entries().size(), 1u);
    // Searching backwards from index 0 can only match at the start, so this is a prefix test; the
    // parser's own wording after it is left open.
    EXPECT_EQ(capture.entries()[0].message.rfind("Failed to load scene file cam.json with error * Line 1", 0), 0u)
        << capture.dump();
}

TEST_F(CCameraControllerTest, ElementWithoutTimestampKeepsEarlierPointsAndDoesNotPlay) {
    dir.writeFile("cam.json", R"({"positions": [
        {"position": [0, 0, 0], "orientation": [0, 0, 1], "timestamp": 0},
        {"position": [1, 0, 0], "orientation": [0, 0, 1]}
    ]})");
    LogCapture capture;
    EXPECT_FALSE(controller.loadSequence("cam.json"));
    EXPECT_FALSE(controller.isPlaying());
    // Points are added one by one as they are read, so the good element stays in the sequence
    // although loading failed and playback did not start.
    EXPECT_EQ(controller.getSequence().size(), 1u);
    // One missing value is reported at three levels, from reading the node up to the element's
    // index in the list.
    ASSERT_EQ(capture.entries().size(), 3u) << capture.dump();
    EXPECT_TRUE(capture.contains("Error", "deserialize", "Node is empty."));
    EXPECT_TRUE(capture.contains("Error", "load", "Failed to load 'timestamp' parameter."));
    EXPECT_TRUE(capture.contains("Error", "CCameraController::loadSequence",
                                 "Failed loading node 'timestamp' for element #1."));
}

TEST_F(CCameraControllerTest, FirstCursorEventAfterStartOrResetOnlySetsTheBaseline) {
    const glm::vec3 start = viewDirection(*camera);
    controller.onCursorPosition(320, 240);
    expectNear(viewDirection(*camera), start);
    // 100 pixels to the left turns 0.1 radian left (towards +x from +z).
    controller.onCursorPosition(220, 240);
    // 0.001 radian per pixel: 100 pixels make 0.1 radian, and the direction moves from (0, 0, 1)
    // towards +x.
    const glm::vec3 turned = {std::sin(0.1f), 0.0f, std::cos(0.1f)};
    expectNear(viewDirection(*camera), turned);
    controller.onCursorPosition(220, 240);
    expectNear(viewDirection(*camera), turned);

    // Capturing or releasing the cursor puts it somewhere else without the user moving the mouse.
    controller.resetCursorBaseline();
    // This event only sets the new baseline. Measured from the old one at 220, it would be a jump
    // of 5220 pixels and turn the camera by over 5 radians.
    controller.onCursorPosition(-5000, 9000);
    expectNear(viewDirection(*camera), turned);
    // 100 pixels to the right of the new baseline undo the earlier turn to the left exactly.
    controller.onCursorPosition(-4900, 9000);
    expectNear(viewDirection(*camera), start);
}

TEST_F(CCameraControllerTest, PlaybackKeysReleasedBeforeItStartedAreIgnored) {
    const struct {
        int key;
        float heldTime;
    } cases[] = {{GLFW_KEY_C, 0.0f}, {GLFW_KEY_B, -2.0f}, {GLFW_KEY_N, 4.0f}, {GLFW_KEY_M, 8.0f}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key);
        // The previous case may still be playing. Without this frame of flight the playback keys
        // would have been polled right before, and a released key would then count.
        stopAndFlyOneFrame();
        // Set after the flight frame and before the start, as for a key tapped just before
        // playback begins.
        input.releasedUnread = {entry.key};
        loadTwoPointSequence();
        update(1.0f);
        EXPECT_TRUE(controller.isPlaying());
        EXPECT_FLOAT_EQ(controller.getPlaybackTime(), 1.0f);

        // Held while playback starts, the key still counts.
        input.pressed = {entry.key};
        loadTwoPointSequence();
        update(1.0f);
        // C stops playback in its first step, before time advances, so its expected time is 0; the
        // speed keys scale the one second and keep playing.
        EXPECT_EQ(controller.isPlaying(), entry.key != GLFW_KEY_C);
        EXPECT_FLOAT_EQ(controller.getPlaybackTime(), entry.heldTime);
    }
}

TEST_F(CCameraControllerTest, ResizeChangesOnlyTheAspectRatio) {
    const glm::mat4 before = camera->getProjection();
    controller.onResize(800, 400);
    const glm::mat4 after = camera->getProjection();
    // In a perspective matrix the x scale is the y scale divided by the aspect ratio, here 800 /
    // 400 = 2.
    EXPECT_FLOAT_EQ(after[0][0], before[1][1] / 2.0f);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (column != 0 || row != 0) {
                EXPECT_EQ(after[column][row], before[column][row]);
            }
        }
    }
    // A window can report a size of 0 by 0, for example when minimized. The projection must stay
    // as it was, since the ratio would be 0 / 0.
    controller.onResize(0, 0);
    EXPECT_EQ(camera->getProjection(), after);
}

TEST_F(CCameraControllerTest, OnlyTheKeysOfTheCurrentModeArePolled) {
    // A playback key pressed and released while flying is not consumed by the frames before playback starts; a
    // flight key released since the last frame counts once.
    update(0.0f);
    input.releasedUnread = {GLFW_KEY_N, GLFW_KEY_W};
    update(1.0f);
    EXPECT_EQ(input.releasedUnread, std::set<int>{GLFW_KEY_N});
    // W was already polled in the frame before, so its release counts as one frame of flight; N
    // was not polled and waits unread.
    EXPECT_TRUE(heldKeys.isHeld(GLFW_KEY_W));
    EXPECT_FALSE(heldKeys.isHeld(GLFW_KEY_N));
    loadTwoPointSequence();
    update(1.0f);
    // The first playback frame consumes the old press of N but does not treat it as held, so it
    // cannot speed up the sequence.
    EXPECT_TRUE(input.releasedUnread.empty());
    EXPECT_FALSE(heldKeys.isHeld(GLFW_KEY_N));
}

// A flight key released while the camera plays a sequence (or in the frame that starts it) must not move the camera
// once playback stops; one held all along does.
TEST_F(CCameraControllerTest, FlightKeysReleasedDuringPlaybackAreIgnoredWhenItStops) {
    for (const bool stillHeld : {false, true}) {
        SCOPED_TRACE(stillHeld ? "held" : "released");
        stopAndFlyOneFrame();
        input.pressed = {GLFW_KEY_W};
        // Flying with W makes it a key in use just before playback, the case in which a stale
        // press could survive.
        update(0.1f);
        input.pressed.clear();
        // The release is still unread when the mode changes, and playback does not poll W, so it
        // stays pending until flight resumes.
        input.releasedUnread = {GLFW_KEY_W};
        loadTwoPointSequence();
        update(1.0f);
        // The step that stops playback still runs on the playback keys; flight keys are polled
        // from the next update on.
        input.pressed = {GLFW_KEY_C};
        update(1.0f);
        ASSERT_FALSE(controller.isPlaying());
        input.pressed = stillHeld ? std::set<int>{GLFW_KEY_W} : std::set<int>{};
        const glm::vec3 stopped = camera->getPosition();
        update(1.0f);
        // Only a key that is really down may move the camera in the first flight frame; the
        // pending release must not.
        EXPECT_EQ(camera->getPosition() != stopped, stillHeld);
        // With W held, the fake never erased its pending release, so it is dropped here.
        input.releasedUnread.clear();
    }
}

} // namespace
