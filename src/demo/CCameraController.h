#pragma once

#include "graphics/window/IGlfwWindowListener.h"
#include "input/provider/IInputListener.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

class CHeldKeys;
class IControllableCamera;

namespace Json {
class Value;
}

struct SCameraSequencePoint {
    glm::vec3 position;
    glm::vec3 direction;
    float timestamp = 0.0f;
    bool fxaa = false;
    bool fog = false;
};

// Flies the camera from the keyboard and mouse, or along a recorded camera sequence. It receives input events as
// a listener and, once per frame, the keys held (those it asks for).
class CCameraController : public IInputListener, public IGlfwWindowListener {
public:
    CCameraController() = default;
    ~CCameraController() override = default;
    CCameraController(const CCameraController&) = delete;
    CCameraController& operator=(const CCameraController&) = delete;

    void setCamera(std::shared_ptr<IControllableCamera> camera);

    // The keys that update reads in the current mode (flying or playback); only these are polled, so that a key
    // read only in the other mode keeps a sticky press for it. Polling them right after a sequence started drops
    // playback keys released before it.
    const std::vector<int>& getPolledKeys() const;
    void update(float dt, const CHeldKeys& keys);
    bool loadSequence(const std::string& path);
    // The next cursor event only sets where mouse look measures from. Called whenever the cursor is captured or
    // released: the window system then moves the cursor without the user's doing.
    void resetCursorBaseline();

    bool isPlaying() const { return playing; }
    float getPlaybackTime() const { return playbackTime; }
    const std::vector<SCameraSequencePoint>& getSequence() const { return sequence; }

    void onKeyEvent(EKeyEvent type, int key) override;
    void onCursorPosition(int x, int y) override;
    void onMouseButtonEvent(EMouseButtonEvent type, int button) override;
    // The wheel scales the flying speed, a notch at a time.
    void onScroll(double offset) override;
    // Units per second when walking; Space multiplies it.
    float getFlySpeed() const;
    void onResize(int width, int height) override;

private:
    void manualStep(float dt, const CHeldKeys& keys);
    void playbackStep(float dt, const CHeldKeys& keys);
    bool readSequence(const Json::Value& positions, const std::string& path);
    bool inPlaybackOrder(const SCameraSequencePoint& point, int index, const std::string& path) const;
    bool readPoint(const Json::Value& element, SCameraSequencePoint& point);

    bool playing = false;
    float playbackTime = 0.0f;
    std::vector<SCameraSequencePoint> sequence;
    float speed = 1.0f;
    // Scales movement only, not turning: set by the wheel.
    float flySpeedFactor = 1.0f;
    std::shared_ptr<IControllableCamera> camera;
    bool hasCursorBaseline = false;
    int lastCursorX = 0;
    int lastCursorY = 0;
};
