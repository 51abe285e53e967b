/*
 * Moves a camera in one of two modes, chosen by the playing flag: by hand from held keys, or along
 * timed points read from a JSON file. Each frame update takes the held keys that getPolledKeys
 * names for the current mode and passes them to that mode's step. A sequence that loads with
 * points switches to playback; running past its end or holding C switches back. Mouse events turn
 * the camera directly, while the wheel changes a factor that the next manual step reads.
 */
#include "demo/CCameraController.h"

#include "camera/IControllableCamera.h"
#include "debug/CLogger.h"
#include "input/provider/CHeldKeys.h"
#include "io/JsonDeserializer.h"
#include "io/LoggedDataFile.h"

#include <GLFW/glfw3.h>
#include <json/value.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWalkSpeed = 2.0f;
constexpr float kBoostFactor = 6.0f;
// Each wheel notch multiplies or divides the flying speed by this, within the limits: from a centimetre-sized
// model to a landscape in a few turns of the wheel.
constexpr float kWheelStep = 1.25f;
// With the walking speed of 2, these limits allow from 2 / 256 = 0.0078 to 2 * 256 = 512 units per
// second, before the boost.
constexpr float kMinFlySpeedFactor = 1.0f / 256.0f;
constexpr float kMaxFlySpeedFactor = 256.0f;
constexpr float kMouseRadiansPerPixel = 1.0f / 1000.0f;
const std::vector<int> kManualKeys = {GLFW_KEY_SPACE, GLFW_KEY_W,     GLFW_KEY_S,   GLFW_KEY_A,
                                      GLFW_KEY_D,     GLFW_KEY_Q,     GLFW_KEY_E,   GLFW_KEY_UP,
                                      GLFW_KEY_DOWN,  GLFW_KEY_RIGHT, GLFW_KEY_LEFT};
const std::vector<int> kPlaybackKeys = {GLFW_KEY_C, GLFW_KEY_B, GLFW_KEY_N, GLFW_KEY_M};

} // namespace

void CCameraController::setCamera(std::shared_ptr<IControllableCamera> newCamera) {
    camera = std::move(newCamera);
}

const std::vector<int>& CCameraController::getPolledKeys() const {
    return playing ? kPlaybackKeys : kManualKeys;
}

void CCameraController::update(float dt, const CHeldKeys& keys) {
    if (!camera) {
        return;
    }
    if (playing) {
        playbackStep(dt, keys);
    } else {
        manualStep(dt, keys);
    }
}

void CCameraController::manualStep(float dt, const CHeldKeys& keys) {
    const float boost = keys.isHeld(GLFW_KEY_SPACE) ? kBoostFactor : 1.0f;
    // With dt = 0.02, the default factors and Space held, this is 2 * 0.02 * 1 * 6 = 0.24 units.
    // Scaling by dt keeps the speed independent of the frame rate.
    const float distance = getFlySpeed() * dt * speed * boost;
    const float angle = dt * speed;
    // Each row gives a key, the camera method it calls and a signed amount. A key added here must
    // also go into kManualKeys, the list handed out for polling.
    const struct {
        int key;
        void (IControllableCamera::*action)(float);
        float amount;
    } bindings[] = {
        {GLFW_KEY_W, &IControllableCamera::moveForward, distance},
        {GLFW_KEY_S, &IControllableCamera::moveForward, -distance},
        {GLFW_KEY_A, &IControllableCamera::moveLeft, distance},
        {GLFW_KEY_D, &IControllableCamera::moveLeft, -distance},
        {GLFW_KEY_Q, &IControllableCamera::moveUp, -distance},
        {GLFW_KEY_E, &IControllableCamera::moveUp, distance},
        {GLFW_KEY_UP, &IControllableCamera::pitch, -angle},
        {GLFW_KEY_DOWN, &IControllableCamera::pitch, angle},
        {GLFW_KEY_RIGHT, &IControllableCamera::yaw, -angle},
        {GLFW_KEY_LEFT, &IControllableCamera::yaw, angle},
    };
    for (const auto& binding : bindings) {
        if (keys.isHeld(binding.key)) {
            ((*camera).*binding.action)(binding.amount);
        }
    }
}

void CCameraController::playbackStep(float dt, const CHeldKeys& keys) {
    // The empty test also guards sequence.back() below, which needs at least one point.
    if (keys.isHeld(GLFW_KEY_C) || sequence.empty()) {
        playing = false;
        LOG_DEBUG("CCameraController::update", "Camera sequence stopped.");
        return;
    }
    // The factors replace each other instead of multiplying: with several keys held the last test
    // wins, M over N over B. B runs backwards, so a frame of 0.5 s takes 1 s off the playback
    // time.
    float factor = 1.0f;
    if (keys.isHeld(GLFW_KEY_B)) {
        factor = -2.0f;
    }
    if (keys.isHeld(GLFW_KEY_N)) {
        factor = 4.0f;
    }
    if (keys.isHeld(GLFW_KEY_M)) {
        factor = 8.0f;
    }
    playbackTime += factor * dt;
    // Past the last timestamp the camera stays where the previous step left it. This test also
    // keeps the search below in range: at least one point is then not earlier than the playback
    // time.
    if (playbackTime > sequence.back().timestamp) {
        playing = false;
        LOG_DEBUG("CCameraController::update", "Camera sequence ended.");
        return;
    }
    // Finds the first point that is not earlier than the playback time. With points at 0, 2 and 4
    // s and a time of 3 s, next becomes 2.
    std::size_t next = 0;
    while (sequence[next].timestamp < playbackTime) {
        ++next;
    }
    // At or before the first point, as after rewinding below zero, there is no earlier point to
    // blend from, so the camera is left alone.
    if (next == 0) {
        return;
    }
    const SCameraSequencePoint& from = sequence[next - 1];
    const SCameraSequencePoint& to = sequence[next];
    // The search leaves from strictly earlier than the playback time and to not earlier, so the
    // divisor is above zero even where the file repeats a timestamp. At 3 s between 2 and 4 s, u
    // is 1 / 2 = 0.5.
    const float u = (playbackTime - from.timestamp) / (to.timestamp - from.timestamp);
    const glm::vec3 position = (1.0f - u) * from.position + u * to.position;
    const glm::vec3 direction = (1.0f - u) * from.direction + u * to.direction;
    camera->setPositionAndTarget(position, position + direction);
    // On/off settings cannot be blended, so those of the segment's first point hold for the whole
    // segment.
    SRenderSettings& settings = camera->getRenderSettings();
    settings.fogType = from.fog ? EFogType::ExponentialSquared : EFogType::None;
    settings.fxaa = from.fxaa;
}

bool CCameraController::loadSequence(const std::string& path) {
    playbackTime = 0.0f;
    sequence.clear();

    Json::Value root;
    if (!loadJsonDocument(path, EDataFileKind::CameraSequence, LOG_SITE("CCameraController::loadSequence"), root)) {
        return false;
    }
    if (!root.isObject()) {
        LOG_ERROR("CCameraController::loadSequence", "The root node of %s must be object type.", path.c_str());
        return false;
    }
    const Json::Value& positions = root["positions"];
    // A missing key reads as null, which JsonCpp counts as empty, so both cases end here: a
    // success that leaves no points to play.
    if (positions.empty()) {
        LOG_INFO("CCameraController::loadSequence", "Missing or empty 'positions' node. No scene objects are loaded.");
        return true;
    }
    if (!positions.isArray()) {
        LOG_ERROR("CCameraController::loadSequence", "The node 'positions' must be array type.");
        return false;
    }
    // Points accepted before a bad element stay in the list, but playing becomes false, so they
    // are not played.
    playing = readSequence(positions, path);
    return playing;
}

bool CCameraController::readSequence(const Json::Value& positions, const std::string& path) {
    for (Json::ArrayIndex index = 0; index < positions.size(); ++index) {
        const Json::Value& element = positions[index];
        if (!element.isObject()) {
            LOG_ERROR("CCameraController::loadSequence", "The element #%i of node 'positions' must be object type.",
                      static_cast<int>(index));
            return false;
        }
        SCameraSequencePoint point;
        if (!readPoint(element, point) || !inPlaybackOrder(point, static_cast<int>(index), path)) {
            return false;
        }
        sequence.push_back(point);
    }
    return true;
}

// Playback finds its segment by walking the timestamps up: one that goes back in time would end the sequence there.
bool CCameraController::inPlaybackOrder(const SCameraSequencePoint& point, int index, const std::string& path) const {
    // This test must come first: NaN compares false with everything, so the order test below would
    // let it through.
    if (!std::isfinite(point.timestamp)) {
        LOG_ERROR("CCameraController::loadSequence",
                  "The camera sequence %s is refused: the timestamp of element #%i is not a finite number.",
                  path.c_str(), index);
        return false;
    }
    if (!sequence.empty() && point.timestamp < sequence.back().timestamp) {
        LOG_ERROR("CCameraController::loadSequence",
                  "The camera sequence %s is refused: the timestamp %g of element #%i is earlier than the %g before "
                  "it; timestamps must ascend.",
                  path.c_str(), static_cast<double>(point.timestamp), index,
                  static_cast<double>(sequence.back().timestamp));
        return false;
    }
    return true;
}

bool CCameraController::readPoint(const Json::Value& element, SCameraSequencePoint& point) {
    glm::vec3 orientation;
    // Each accepted element adds one point, so the size of the sequence is the index of the
    // element being read.
    const auto fail = [&](const char* member) {
        LOG_ERROR("load", "Failed to load '%s' parameter.", member);
        LOG_ERROR("CCameraController::loadSequence", "Failed loading node '%s' for element #%i.", member,
                  static_cast<int>(sequence.size()));
        return false;
    };
    if (!deserialize(element["position"], point.position)) {
        return fail("position");
    }
    if (!deserialize(element["orientation"], orientation)) {
        return fail("orientation");
    }
    if (!deserialize(element["timestamp"], point.timestamp)) {
        return fail("timestamp");
    }
    if (!deserialize(element["fxaa"], point.fxaa)) {
        return fail("fxaa");
    }
    if (!deserialize(element["fog"], point.fog)) {
        return fail("fog");
    }
    // A zero orientation has no direction; dividing by its length would put NaN into the camera.
    const float length = glm::length(orientation);
    // The negated comparison also catches a NaN length, and the second test an infinite one.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return fail("orientation");
    }
    point.direction = orientation / length;
    return true;
}

// The render settings' keys are the render option table's (CRenderOptionKeys); flying keys are polled.
void CCameraController::onKeyEvent(EKeyEvent /*type*/, int /*key*/) {}

void CCameraController::resetCursorBaseline() {
    hasCursorBaseline = false;
}

void CCameraController::onCursorPosition(int x, int y) {
    if (camera && hasCursorBaseline) {
        // Moving the mouse down pitches with the same sign as the Down key, and moving it right
        // yaws like the Right key. At the default speed 100 pixels turn by 0.1 radians.
        camera->pitch(static_cast<float>(y - lastCursorY) * speed * kMouseRadiansPerPixel);
        camera->yaw(static_cast<float>(lastCursorX - x) * speed * kMouseRadiansPerPixel);
    }
    hasCursorBaseline = true;
    lastCursorX = x;
    lastCursorY = y;
}

void CCameraController::onMouseButtonEvent(EMouseButtonEvent /*type*/, int /*button*/) {}

void CCameraController::onResize(int width, int height) {
    // The camera itself keeps its projection for the 0 x 0 size of a minimised window.
    if (!camera) {
        return;
    }
    camera->setProjection(camera->getFieldOfView(), static_cast<float>(width) / static_cast<float>(height),
                          camera->getNearPlane(), camera->getFarPlane());
}

void CCameraController::onScroll(double offset) {
    // A NaN would pass through std::clamp and then stay in the factor, since each new factor is
    // computed from the last.
    if (!std::isfinite(offset)) {
        return;
    }
    // Three notches up give 1.25^3 = 1.95, so a speed of 2 becomes about 3.9; three down undo it
    // unless a limit was reached.
    const float factor = flySpeedFactor * std::pow(kWheelStep, static_cast<float>(offset));
    flySpeedFactor = std::clamp(factor, kMinFlySpeedFactor, kMaxFlySpeedFactor);
}

float CCameraController::getFlySpeed() const {
    return kWalkSpeed * flySpeedFactor;
}
